/*
 * Passes a link to the opener only after a shared prefix test, and reports whether it did.
 */
#include "session/link_buttons.h"

namespace ordax {

bool IsOpenableLink(std::string_view line) {
  return line.starts_with("http://") || line.starts_with("https://");
}

bool ButtonURLClick(std::string_view caretLine, std::string& editUrl, UrlOpener& opener) {
  if (!IsOpenableLink(caretLine)) return false;
  editUrl = std::string(caretLine);
  opener.OpenUrl(editUrl);
  return true;
}

bool SpeedButtonCurPosClick(std::string_view curPosUrl, UrlOpener& opener) {
  if (!IsOpenableLink(curPosUrl)) return false;
  opener.OpenUrl(std::string(curPosUrl));
  return true;
}

}  // namespace ordax
