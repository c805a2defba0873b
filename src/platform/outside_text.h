#pragma once

#include <string>
#include <string_view>

namespace ordax {

// Text from outside the program (a settings line, a folder the chooser gives,
// the environment, the command line) that holds a NUL or another control byte
// (below 0x20, or 0x7F) is refused where it enters. A NUL ends a path in every
// system call, so the rest of the text would name another file than the one
// shown; a line break would split a settings line in two when it is written
// back.
bool HoldsControlByte(std::string_view text);

// The one check of a path made from outside text, wherever it enters: not
// empty, and no control byte.
bool UsablePathText(std::string_view path);

// `text` with every control byte written as an escape ("\n", "\x00"), for a
// message that names refused text.
std::string ShownText(std::string_view text);

}  // namespace ordax
