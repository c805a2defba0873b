#pragma once

#include <cstdint>
#include <string>

#include "platform/timestamp.h"

namespace ordax::gpssim {

// One position fix as the receiver reports it.
struct SimFix {
  int64_t utcMs = 0;  // milliseconds since 1970-01-01 UTC
  bool valid = true;
  double lat = 0;  // degrees, north positive
  double lon = 0;  // degrees, east positive
  double speedKmh = 0;
  double course = 0;
  double altitude = 0;
  int satellites = 8;
};

// Sentence bodies (between "$" and "*") for a fix, in the MTK's formats.
std::string RmcBody(const SimFix& fix);
std::string GgaBody(const SimFix& fix);
std::string GsaBody(const SimFix& fix);
// The GSV group: `count` sentences, each body written to out[0..count).
int GsvBodies(const SimFix& fix, std::string out[3]);
std::string VtgBody(const SimFix& fix);
std::string GllBody(const SimFix& fix);

}  // namespace ordax::gpssim
