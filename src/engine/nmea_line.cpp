/*
 * Validates one sentence, trimming first because SentenceReads expects "*" exactly third from the
 * end.
 */
#include "engine/nmea_line.h"

namespace ordax {

std::optional<std::string_view> ReadableSentence(std::string_view line) {
  line = WithoutTrailingBlanks(line);
  if (!SentenceReads(line, FieldSplit(line))) return std::nullopt;
  return line;
}

}  // namespace ordax
