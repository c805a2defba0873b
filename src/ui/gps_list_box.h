#pragma once

#include <string>
#include <vector>

class QListWidget;

namespace ordax {

// ListBoxGpsText, the GPS page's list of received lines: nine rows, newest on
// top. A new line goes in as one row on top and the bottom row goes, so the
// rows above it keep what they laid out; the page opening shows the whole list.
class GpsListBox {
 public:
  static constexpr int kRows = 9;

  // Fills `list` with kRows empty rows.
  explicit GpsListBox(QListWidget& list);

  // `newestFirst`: the lines that came since the last call, or with `all` the
  // list's whole content, which replaces every row.
  void Show(const std::vector<std::string>& newestFirst, bool all);
  std::vector<std::string> Rows() const;

 private:
  QListWidget& list_;
};

}  // namespace ordax
