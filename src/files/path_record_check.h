#pragma once

#include "record/path_record.h"

namespace ordax {

// The fields of a path record, as bits of ImplausibleFields.
enum PathRecordField : unsigned {
  kRecordTime = 1u << 0,
  kRecordElapsedDays = 1u << 1,
  kRecordElapsedSeconds = 1u << 2,
  kRecordLat = 1u << 3,
  kRecordLon = 1u << 4,
  kRecordAlt = 1u << 5,
  kRecordSpeed = 1u << 6,
  kRecordCourse = 1u << 7,
  kRecordTrip = 1u << 8,
};

// The values of a record read from a file that no drive gives: not finite, or
// far outside any date, span of one file, coordinate, altitude, speed, course
// or trip. They come from a damaged file and are neither printed as numbers
// (an Extended runs to 4,933 digits) nor projected on the map. The satellite
// count, a plain integer, is taken as it is.
unsigned ImplausibleFields(const PathRecord& r);

// A position on the earth: latitude within ±90 and longitude within ±180
// degrees (false for values that are not finite).
bool PlausiblePosition(Extended lat, Extended lon);
bool PlausibleLatitude(Extended lat);
bool PlausibleLongitude(Extended lon);
// A speed a car drives: 0 to 2,000 km/h.
bool PlausibleSpeed(Extended kmh);

}  // namespace ordax
