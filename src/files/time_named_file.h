#pragma once

#include <string>

#include "platform/timestamp.h"

namespace ordax {

// Writes `bytes` into `folder` under the name `nameOf` gives for the minute of
// `stamp` ("log" or "QZ" + "yyyymmddhhnn"), or, when a different file has that
// name already, under the first later minute whose name is free. A file that
// holds these very bytes counts as written; one that cannot be read is an
// error. So a run that ends in the minute another one ended in, or in the
// minute of a copy it restored, never replaces that run's records. `name` gets
// the name used.
bool WriteTimeNamedFile(const std::string& folder, std::string (*nameOf)(Timestamp),
                        Timestamp stamp, const std::string& bytes, std::string& name,
                        std::string& error);

// "yyyymmddhhnn" of a local date and time, the stamp of time-named files.
std::string FileTimeStamp(Timestamp now);

}  // namespace ordax
