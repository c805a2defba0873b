#pragma once

#include <deque>
#include <string>
#include <string_view>

namespace ordax {

// What the list box ListBoxGpsText on the GPS page shows: the newest nine lines
// of the GNSS talkers ("$GP", "$GN", ...), newest on top. The window copies Lines() into the box
// and, when ScrollToTop() says so, scrolls it to the top.
class GpsLineList {
 public:
  static constexpr std::size_t kMaxLines = 9;

  void Insert(std::string_view line);
  const std::deque<std::string>& Lines() const { return lines_; }
  // True after each insertion, until the window has taken it.
  bool ScrollToTop() const { return scrollToTop_; }
  void ScrolledToTop() { scrollToTop_ = false; }

 private:
  std::deque<std::string> lines_;
  bool scrollToTop_ = false;
};

}  // namespace ordax
