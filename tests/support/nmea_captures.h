#pragma once

// Real receiver captures live beside the checkout (ORDAX_NMEA_DIR), never in it.
// A clone without them skips the tests that read them and says where it looked.

#include <gtest/gtest.h>

#include <filesystem>

namespace ordax::test {

inline bool HaveNmeaCaptures() {
  return std::filesystem::is_directory(ORDAX_NMEA_DIR);
}

}  // namespace ordax::test

// Skips the calling test when the folder of real captures is absent.
#define ORDAX_SKIP_WITHOUT_NMEA_CAPTURES()                                      \
  do {                                                                          \
    if (!::ordax::test::HaveNmeaCaptures())                                     \
      GTEST_SKIP() << "real NMEA captures not found: no folder " ORDAX_NMEA_DIR \
                      " (set ORDAX_NMEA_DIR to where they are)";                \
  } while (false)
