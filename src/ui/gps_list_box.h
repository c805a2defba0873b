#pragma once

#include <QImage>
#include <QStyledItemDelegate>
#include <cstdint>
#include <string>
#include <vector>

class QListWidget;

namespace ordax {

// Paints each row of a list as the list's own delegate does, once for each
// text: the picture is kept and put back while the row moves down the list, so
// a new line lays out one row, not all of them. A plain row of one line is laid
// out once where the style would lay it out three times. Rows are painted
// through the picture only where it gives the very pixels (a painter on an
// image of the picture's format, moved by whole pixels); elsewhere as always.
class KeptRowDelegate final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  // How many rows were laid out and painted afresh; for tests.
  int Rendered() const { return rendered_; }

 private:
  struct Kept {
    QString Text;
    QSize Size;
    int State = 0;
    // The colours it was painted in: a new palette (the night's) paints anew.
    QRgb Fill = 0;
    QRgb Ink = 0;
    QImage Picture;
    uint64_t Used = 0;
  };
  static constexpr std::size_t kKept = 20;

  mutable std::vector<Kept> kept_;
  mutable uint64_t uses_ = 0;
  mutable int rendered_ = 0;
};

// ListBoxGpsText, the GPS page's list of received lines: nine rows, newest on
// top. A new line goes in as one row on top and the bottom row goes; the rows
// it moves down keep their pictures. The page opening shows the whole list.
class GpsListBox {
 public:
  static constexpr int kRows = 9;

  // Fills `list` with kRows empty rows and paints them through a KeptRowDelegate.
  explicit GpsListBox(QListWidget& list);

  // `newestFirst`: the lines that came since the last call, or with `all` the
  // list's whole content, which replaces every row.
  void Show(const std::vector<std::string>& newestFirst, bool all);
  std::vector<std::string> Rows() const;

 private:
  QListWidget& list_;
};

}  // namespace ordax
