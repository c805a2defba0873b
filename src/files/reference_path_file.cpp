/*
 * Looks for a stored recce path that starts near the car and loads its positions as the reference.
 * The file names alone decide which file is opened, so the folder can be searched without reading
 * the others. A RefCount above 0 is what marks a reference as loaded, and the first matching file
 * ends the search, whether it loads or fails.
 */
#include "files/reference_path_file.h"

#include <cerrno>
#include <cmath>

#include "engine/text.h"
#include "files/path_record_check.h"
#include "files/path_record_codec.h"
#include "files/x87.h"
#include "platform/file_system.h"

namespace ordax {

namespace {

// These must equal the latitude and longitude offsets of the path record codec; the other fields
// are not decoded here.
constexpr std::size_t kLatOffset = 32;
constexpr std::size_t kLonOffset = 48;

bool HasDtbExtension(std::string_view name) {
  if (name.size() < 4) return false;
  const std::string_view ext = name.substr(name.size() - 4);
  // Setting bit 0x20 turns an ASCII capital into its small letter, so ".DTB" matches too.
  return ext[0] == '.' && (ext[1] | 0x20) == 'd' && (ext[2] | 0x20) == 't' &&
         (ext[3] | 0x20) == 'b';
}

}  // namespace

bool ReferenceNameStart(std::string_view name, Extended& lat, Extended& lon) {
  // 27 is the shortest full name: 4 for "PTH_", 9 and 10 digits, and 4 for the extension.
  if (name.size() < 27 || name.substr(0, 4) != "PTH_") return false;
  const std::size_t latLen = name[4] == '-' ? 10 : 9;
  const std::size_t lonStart = 4 + latLen;
  const std::size_t lonLen = name[lonStart] == '-' ? 11 : 10;
  // Each minus sign adds a character, so a south and west name needs 4 + 10 + 11 + 4 = 29.
  if (name.size() < lonStart + lonLen + 4) return false;
  lat = ReadNumber(name.substr(4, latLen)) / 10000000;
  lon = ReadNumber(name.substr(lonStart, lonLen)) / 10000000;
  return true;
}

bool LoadReferencePath(ReferencePath& ref, const std::string& dataFolder, Extended gpsLat,
                       Extended gpsLon, Extended earthRadius, std::string& error) {
  if (ref.RefCount > 0) return true;
  ref.RefCount = 0;
  ref.RefIndex = 0;

  // 300 m as degrees of latitude, about 0.0027 for a radius of 6371000 m. A degree of longitude
  // shrinks with the cosine of the latitude, so at 60 degrees dLon is twice dLat. The two limits
  // form a box, whose corners lie about 424 m from the car.
  const Extended dLat = 300 / (kPi * earthRadius) * 180;
  const Extended dLon = 300 / (kPi * std::cos(gpsLat * kPi / 180) * earthRadius) * 180;

  std::vector<FolderEntry> entries;
  std::string listError;
  // A folder that cannot be listed simply holds no reference.
  if (!ListFolder(dataFolder, entries, listError)) return true;
  for (const FolderEntry& e : entries) {
    if (!e.RegularFile || !HasDtbExtension(e.Name)) continue;
    Extended lat = 0, lon = 0;
    if (!ReferenceNameStart(e.Name, lat, lon)) continue;
    if (!(gpsLat - dLat < lat && lat < gpsLat + dLat && gpsLon - dLon < lon &&
          lon < gpsLon + dLon)) {
      continue;
    }
    std::string bytes;
    const std::size_t maxBytes =
        static_cast<std::size_t>(ReferencePath::kSize) * PathRecord::kFileSize;
    if (ReadWholeFile(dataFolder + e.Name, bytes, error, maxBytes) != ReadResult::Ok) {
      // A file that vanished after the listing may give no error text, yet the caller needs one
      // with a false result.
      if (error.empty()) error = dataFolder + e.Name + ": " + SystemErrorText(ENOENT);
      return false;
    }
    // Whole records only: 300 bytes give 2, and the remaining 44 are ignored.
    const std::size_t n = bytes.size() / PathRecord::kFileSize;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    for (std::size_t i = 0; i < n; ++i) {
      const unsigned char* record = data + i * PathRecord::kFileSize;
      const Extended recLat = DecodeX87(record + kLatOffset);
      const Extended recLon = DecodeX87(record + kLonOffset);
      ref.Set(i, recLat, recLon);
      // A damaged file: the map must never project such a point.
      if (!PlausiblePosition(recLat, recLon)) {
        error = dataFolder + e.Name + ": record " + std::to_string(i) +
                " holds no position on the earth: the file is damaged";
        return false;
      }
    }
    // Set only after the last record passed; a failure above leaves the count at 0, so positions
    // already stored do not count as a reference.
    ref.RefCount = static_cast<Integer>(n);
    return true;
  }
  return true;
}

}  // namespace ordax
