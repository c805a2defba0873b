/*
 * Turns path records into the text of one of three views, appending to a string that the caller
 * owns and empties. Begin is called once, then Record for each record in file order, then End.
 * Record first asks ImplausibleFields for a mask of damaged fields; the dump uses it column by
 * column, while CSV and GPX drop the record if a bit is set. Only Record changes state: the
 * running index, the count of damaged records and the start time for the CSV lines.
 */
#include "dtb_printer.h"

#include <utility>

#include "engine/text.h"
#include "files/path_csv.h"
#include "files/path_record_check.h"

namespace ordax {

namespace {

// Seconds after local midnight of a timestamp, to the millisecond.
Extended TimeOfDay(const LocalDateTime& dt) {
  // For example, 12:30:15.250 gives 43200 + 1800 + 15 + 0.25 = 45015.25.
  return (dt.Hour * 3600.0L + dt.Minute * 60.0L + dt.Second) + dt.Millisecond / 1000.0L;
}

// The track name may hold characters that are markup in XML: "R&D" has to go out as "R&amp;D" for
// the GPX to stay well formed.
void AppendXmlText(std::string& out, std::string_view text) {
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out.push_back(c);
    }
  }
}

}  // namespace

DtbPrinter::DtbPrinter(View view, std::string_view trackName, BiasAt biasAt)
    : view_(view), trackName_(trackName), biasAt_(std::move(biasAt)) {}

void DtbPrinter::Begin(std::string& out) const {
  switch (view_) {
    case View::Dump:
      out +=
          "# index date time elapsed_days elapsed_s lat lon alt_m speed_kmh reverse_course "
          "trip_km sats\n";
      break;
    case View::Csv:
      break;
    case View::Gpx:
      out +=
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
          "<gpx version=\"1.1\" creator=\"ordax-dtb\" xmlns=\"http://www.topografix.com/GPX/1/1\"\n"
          "     xmlns:gpxtpx=\"http://www.garmin.com/xmlschemas/TrackPointExtension/v2\">\n"
          "  <trk>\n    <name>";
      AppendXmlText(out, trackName_);
      out += "</name>\n    <trkseg>\n";
      break;
  }
}

void DtbPrinter::Record(std::string& out, const PathRecord& r) {
  // Counted before the view decides, so records that are left out still count in Records(), and
  // the dump's index is the zero-based position in the file.
  const std::size_t i = index_++;
  const unsigned bad = ImplausibleFields(r);
  if (bad != 0) ++corrupt_;
  switch (view_) {
    case View::Dump: {
      // Every value shown that can be; a damaged one says so in its column.
      AppendFormat(out, "%d", static_cast<long long>(i));
      // The time fills two columns, date and time of day, so the word is written twice to keep the
      // later columns in place.
      if ((bad & kRecordTime) != 0) {
        out += " corrupt corrupt";
      } else {
        const LocalDateTime dt = DecodeDateTime(r.Time);
        AppendFormat(out, " %.4d/%.2d/%.2d %.2d:%.2d:%.2d.%.3d", dt.Year, dt.Month, dt.Day, dt.Hour,
                     dt.Minute, dt.Second, dt.Millisecond);
      }
      // The order here must match the column line that Begin writes.
      const struct {
        unsigned field;
        Extended value;
        int decimals;
      } columns[] = {{kRecordElapsedDays, r.ElapsedDays, 9},
                     {kRecordElapsedSeconds, r.ElapsedSeconds, 3},
                     {kRecordLat, r.Lat, 7},
                     {kRecordLon, r.Lon, 7},
                     {kRecordAlt, r.Alt, 2},
                     {kRecordSpeed, r.Speed, 2},
                     {kRecordCourse, r.Course, 2},
                     {kRecordTrip, r.Trip, 3}};
      for (const auto& c : columns) {
        if ((bad & c.field) != 0) {
          out += " corrupt";
        } else {
          AppendFormat(out, " %.*f", c.decimals, c.value);
        }
      }
      AppendFormat(out, " %d\n", r.Sats);
      break;
    }
    case View::Csv: {
      if (bad != 0) break;  // left out: the export has no way to mark a value
      const LocalDateTime dt = DecodeDateTime(r.Time);
      PathCsvPoint p;
      p.Date = EncodeDate(dt.Year, dt.Month, dt.Day);
      p.Time = TimeOfDay(dt);
      // A separate flag is needed because 0 is a real time of day, midnight. Damaged records never
      // get here, so they cannot set the start.
      if (!csvStarted_) {
        csvStart_ = p.Time;
        csvStarted_ = true;
      }
      p.Lat = r.Lat;
      p.Lon = r.Lon;
      p.Alt = r.Alt;
      p.Speed = r.Speed;
      p.Course = r.Course;
      p.Trip = r.Trip;
      p.Sats = r.Sats;
      AppendPathCsvLine(out, p, csvStart_);
      out += "\r\n";
      break;
    }
    case View::Gpx: {
      if (bad != 0) break;  // left out: no map program could place it
      // Timestamps count in days, hence minutes / 1440. With a bias of -540, 09:30 local becomes
      // 00:30 UTC; adding before decoding lets the date change as well.
      const LocalDateTime utc = DecodeDateTime(r.Time + biasAt_(r.Time) / 1440.0);
      // A negative satellite count is written as 0, and km/h are divided by 3.6 to give m/s: 90
      // becomes 25.000.
      AppendFormat(out,
                   "      <trkpt lat=\"%.7f\" lon=\"%.7f\">\n"
                   "        <ele>%.2f</ele>\n"
                   "        <time>%.4d-%.2d-%.2dT%.2d:%.2d:%.2d.%.3dZ</time>\n"
                   "        <sat>%d</sat>\n"
                   "        <extensions><gpxtpx:TrackPointExtension>"
                   "<gpxtpx:speed>%.3f</gpxtpx:speed>"
                   "</gpxtpx:TrackPointExtension></extensions>\n"
                   "      </trkpt>\n",
                   r.Lat, r.Lon, r.Alt, utc.Year, utc.Month, utc.Day, utc.Hour, utc.Minute,
                   utc.Second, utc.Millisecond, r.Sats < 0 ? 0 : r.Sats, r.Speed / 3.6L);
      break;
    }
  }
}

// Closes the elements that Begin opened; the other two views need no ending.
void DtbPrinter::End(std::string& out) const {
  if (view_ == View::Gpx) out += "    </trkseg>\n  </trk>\n</gpx>\n";
}

}  // namespace ordax
