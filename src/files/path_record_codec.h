#pragma once

#include "record/path_record.h"

namespace ordax {

// Writes the 128 bytes of a record: doubles and the satellite count little-endian,
// every Extended as x87 bytes in its 16-byte slot, all reserved bytes zero.
void EncodePathRecord(const PathRecord& r, unsigned char* out);
// Reads a record back; the reserved bytes are ignored.
PathRecord DecodePathRecord(const unsigned char* in);

}  // namespace ordax
