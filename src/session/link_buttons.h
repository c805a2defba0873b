#pragma once

#include <string>
#include <string_view>

#include "platform/prompts.h"

namespace ordax {

// Whether a log line is a link that may be opened: it begins with "http", and
// only http:// and https:// links go to the system (no other scheme, no shell).
bool IsOpenableLink(std::string_view line);

// ButtonURLClick with the line under the caret: an openable link is copied into
// EditURL and opened; any other line does nothing. Returns whether it opened.
bool ButtonURLClick(std::string_view caretLine, std::string& editUrl, UrlOpener& opener);

// SpeedButtonCurPosClick: opens CurPosUrl; nothing before the first fix (empty).
bool SpeedButtonCurPosClick(std::string_view curPosUrl, UrlOpener& opener);

}  // namespace ordax
