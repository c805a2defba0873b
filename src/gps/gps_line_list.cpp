#include "gps/gps_line_list.h"

namespace ordax {

void GpsLineList::Insert(std::string_view line) {
  if (lines_.size() > kMaxLines - 1) lines_.pop_back();
  lines_.emplace_front(line);
  scrollToTop_ = true;
}

}  // namespace ordax
