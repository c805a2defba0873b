/*
 * Writes a simulated fix as the bodies of NMEA sentences, without the dollar sign and checksum.
 * The helpers turn UTC milliseconds and signed degrees into fields, and each sentence function
 * places them between commas. An invalid fix keeps the commas and leaves measured fields empty, so
 * a parser that counts fields still finds its way.
 */
#include "fix_formatter.h"

#include <cmath>
#include <cstdio>

namespace ordax::gpssim {

namespace {

constexpr int64_t kDayMs = 86400000;

std::string TimeField(int64_t utcMs) {
  // The remainder is negative for times before 1970, so a day is added: -1 ms becomes 86399999 and
  // prints as 235959.999.
  int64_t ms = utcMs % kDayMs;
  if (ms < 0) ms += kDayMs;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d%02d%02d.%03d", static_cast<int>(ms / 3600000),
                static_cast<int>(ms / 60000 % 60), static_cast<int>(ms / 1000 % 60),
                static_cast<int>(ms % 1000));
  return buf;
}

std::string DateField(int64_t utcMs) {
  int64_t days = utcMs / kDayMs;
  // Division rounds towards zero, so an unfinished day before 1970 needs one less: -1 ms falls on
  // day -1 and gives 311269.
  if (utcMs % kDayMs < 0) --days;
  int y = 0, m = 0, d = 0;
  CivilFromDays(days, y, m, d);
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d%02d%02d", d, m, y % 100);
  return buf;
}

// "ddmm.mmmm,N,dddmm.mmmm,E"
std::string Position(double lat, double lon) {
  auto part = [](double v, int degDigits, char pos, char neg) {
    // The hemisphere is taken from the sign before fabs drops it; taken from the whole degrees,
    // -0.5 would lose its south or west.
    const char hemi = v < 0 ? neg : pos;
    v = std::fabs(v);
    int deg = static_cast<int>(v);
    double min = (v - deg) * 60.0;
    // Four decimals would round such minutes up to 60.0000. Carrying them into the degrees makes
    // 51.9999999 print as 5200.0000.
    if (min >= 59.99995) {
      min = 0;
      ++deg;
    }
    char buf[24];
    // Minutes take seven characters with leading zeros: latitude 52.125 gives 5207.5000, and
    // longitude 8.125 gives 00807.5000.
    std::snprintf(buf, sizeof buf, "%0*d%07.4f,%c", degDigits, deg, min, hemi);
    return std::string(buf);
  };
  return part(lat, 2, 'N', 'S') + "," + part(lon, 3, 'E', 'W');
}

}  // namespace

// GPRMC,hhmmss.sss,A,ddmm.mmmm,N,dddmm.mmmm,E,knots,course,ddmmyy,,,mode
std::string RmcBody(const SimFix& f) {
  char buf[160];
  if (!f.valid) {
    std::snprintf(buf, sizeof buf, "GPRMC,%s,V,,,,,,,%s,,,N", TimeField(f.utcMs).c_str(),
                  DateField(f.utcMs).c_str());
    return buf;
  }
  // A knot is 1.852 km/h, so 92.6 km/h is written as 50.00.
  std::snprintf(buf, sizeof buf, "GPRMC,%s,A,%s,%.2f,%.2f,%s,,,A", TimeField(f.utcMs).c_str(),
                Position(f.lat, f.lon).c_str(), f.speedKmh / 1.852, f.course,
                DateField(f.utcMs).c_str());
  return buf;
}

// GPGGA,hhmmss.sss,ddmm.mmmm,N,dddmm.mmmm,E,quality,sats,hdop,alt,M,geoid,M,,
std::string GgaBody(const SimFix& f) {
  char buf[160];
  if (!f.valid) {
    std::snprintf(buf, sizeof buf, "GPGGA,%s,,,,,0,00,,,M,,M,,", TimeField(f.utcMs).c_str());
    return buf;
  }
  std::snprintf(buf, sizeof buf, "GPGGA,%s,%s,1,%02d,0.95,%.1f,M,38.0,M,,",
                TimeField(f.utcMs).c_str(), Position(f.lat, f.lon).c_str(), f.satellites,
                f.altitude);
  return buf;
}

// GPGSA,mode,fix,prn x12,pdop,hdop,vdop
std::string GsaBody(const SimFix& f) {
  if (!f.valid) return "GPGSA,A,1,,,,,,,,,,,,,,,";
  // Eight satellite numbers and four empty places fill the twelve positions. They are the same
  // eight that GsvBodies lists, so the two must be changed together.
  return "GPGSA,A,3,04,07,09,16,20,23,27,30,,,,,1.72,0.95,1.43";
}

// GPGSV,count,index,in view,(prn,elevation,azimuth,snr) x4
int GsvBodies(const SimFix&, std::string out[3]) {
  // The satellites are fixed, four to a sentence; out[2] is left untouched, so callers must go by
  // the returned count.
  out[0] = "GPGSV,2,1,08,04,45,120,38,07,30,060,35,09,60,300,40,16,15,200,30";
  out[1] = "GPGSV,2,2,08,20,50,030,42,23,25,250,33,27,70,170,44,30,10,330,28";
  return 2;
}

// GPVTG,course,T,,M,knots,N,km/h,K,mode
std::string VtgBody(const SimFix& f) {
  char buf[96];
  if (!f.valid) return "GPVTG,,T,,M,,N,,K,N";
  std::snprintf(buf, sizeof buf, "GPVTG,%.2f,T,,M,%.2f,N,%.2f,K,A", f.course, f.speedKmh / 1.852,
                f.speedKmh);
  return buf;
}

// GPGLL,ddmm.mmmm,N,dddmm.mmmm,E,hhmmss.sss,status,mode
std::string GllBody(const SimFix& f) {
  if (!f.valid) return "GPGLL,,,,," + TimeField(f.utcMs) + ",V,N";
  return "GPGLL," + Position(f.lat, f.lon) + "," + TimeField(f.utcMs) + ",A,A";
}

}  // namespace ordax::gpssim
