#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "drivegen/drive.h"
#include "fix_formatter.h"
#include "sim_options.h"

namespace ordax::gpssim {

// The receiver's own fixes, sampled at whatever interval it is set to: the
// built-in drive (--drive) or, without it, a fix standing still. The drive is an
// exact function of time on a 200 ms grid, so any interval that is a multiple of
// 200 ms samples the same drive; after its last fix the car stands where it
// stopped.
class LiveSource {
 public:
  LiveSource(const SimOptions& options, int64_t startUtcMs);

  // The fix `elapsedMs` after the start, with its RMC and GGA bodies.
  SimFix FixAt(int64_t elapsedMs, std::string& rmc, std::string& gga);

 private:
  int64_t startUtcMs_;
  std::unique_ptr<Drive> drive_;
  DriveFix current_;
  bool haveCurrent_ = false;
  bool driveOver_ = false;
  SimFix stand_;
};

// The text between "$" and "*" of a whole sentence.
std::string BodyOf(const std::string& sentence);

}  // namespace ordax::gpssim
