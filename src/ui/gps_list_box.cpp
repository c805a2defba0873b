/*
 * Keeps a list of nine text lines, newest on top, and paints its rows from stored pictures.
 * GpsListBox changes the rows and installs KeptRowDelegate on the list; the delegate looks
 * pictures up by content and appearance, not by row number, so a line that moves down finds its
 * picture again. A miss renders the row into an image, by a short path for plain text or else by
 * the style, and then draws that image. Where a picture might differ from direct painting, the
 * delegate paints directly.
 */
#include "ui/gps_list_box.h"

#include <QAbstractItemView>
#include <QListWidget>
#include <QPaintEngine>
#include <QPainter>
#include <QTextLayout>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <utility>

namespace ordax {

namespace {

// The colour group a row's text is painted in, by its state.
QPalette::ColorGroup TextGroup(const QStyleOptionViewItem& o) {
  // Disabled is tested first, so a disabled row keeps that colour even in the active window.
  if (!(o.state & QStyle::State_Enabled)) return QPalette::Disabled;
  return (o.state & QStyle::State_Active) ? QPalette::Normal : QPalette::Inactive;
}

// A row of plain text as the common style paints one (CE_ItemViewItem with no
// check, icon, selection, focus or background; one line that fits), laid out
// once rather than three times. False, painting nothing, for any other row.
bool PaintPlainRow(QPainter& p, const QStyleOptionViewItem& o) {
  constexpr auto kOthers = QStyleOptionViewItem::WrapText | QStyleOptionViewItem::Alternate |
                           QStyleOptionViewItem::HasCheckIndicator |
                           QStyleOptionViewItem::HasDecoration;
  // Each test rules out something the short path does not draw. Returning before any painting
  // leaves the picture clean for the style to use instead.
  if ((o.features & kOthers) || !(o.features & QStyleOptionViewItem::HasDisplay) ||
      (o.state & (QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_Editing)) ||
      o.backgroundBrush.style() != Qt::NoBrush || o.direction != Qt::LeftToRight ||
      o.text.isEmpty() || o.text.isRightToLeft()) {
    return false;
  }
  const QWidget* widget = o.widget;
  const QStyle* style = widget ? widget->style() : nullptr;
  if (style == nullptr) return false;
  // The common style's text margin, taken off both sides: a frame margin of 2 gives 3, so a row
  // 300 wide leaves 294 for text.
  const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
  const QRect textRect = o.rect.adjusted(margin, 0, -margin, 0);
  QTextOption option;
  option.setWrapMode(QTextOption::ManualWrap);
  option.setTextDirection(o.direction);
  option.setAlignment(QStyle::visualAlignment(o.direction, o.displayAlignment));
  QTextLayout layout(o.text, o.font);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  line.setLineWidth(textRect.width());
  line.setPosition(QPointF(0, 0));
  // ManualWrap breaks only at line separators in the text, so a valid second line means the text
  // holds one. A single line that is too long shows up in its natural width instead.
  const bool more = layout.createLine().isValid();
  layout.endLayout();
  // More lines or a line to be cut short: the style's own way.
  if (more || line.naturalTextWidth() > textRect.width()) return false;

  const QRect placed = QStyle::alignedRect(o.direction, o.displayAlignment & Qt::AlignVertical_Mask,
                                           QSize(textRect.width(), qCeil(line.height())), textRect);
  p.setPen(o.palette.color(TextGroup(o), QPalette::Text));
  layout.draw(&p, placed.topLeft());
  return true;
}

}  // namespace

void KeptRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
  // The picture must come out as the direct painting would: on an image of the
  // same format, filled as the view fills the rows beneath, with nothing but a
  // move by whole pixels between them.
  // The widget's painter paints into the window's backing store.
  const QPaintEngine* engine = painter->paintEngine();
  const QPaintDevice* device = engine != nullptr ? engine->paintDevice() : nullptr;
  const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
  const QTransform& t = painter->deviceTransform();
  // A fractional move such as 0.5 would resample the picture and blur the text, and scaling,
  // rotation or opacity would alter it too. The view must also fill its own background, since the
  // picture carries that fill with it.
  if (device == nullptr || device->devType() != QInternal::Image || view == nullptr ||
      !view->viewport()->autoFillBackground() || t.type() > QTransform::TxTranslate ||
      t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy()) || painter->opacity() != 1.0) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  const QString text = index.data(Qt::DisplayRole).toString();
  const QSize size = option.rect.size();
  const int state = static_cast<int>(option.state);
  // The device type was checked above, so this cast holds.
  const QImage& target = *static_cast<const QImage*>(device);
  const qreal ratio = target.devicePixelRatio();
  const QColor fill = view->viewport()->palette().color(view->viewport()->backgroundRole());
  const QRgb ink = option.palette.color(TextGroup(option), QPalette::Text).rgba();
  // Everything that alters the pixels has to match, the pixel ratio and image format included; a
  // field left out would bring back a stale picture.
  auto found = std::find_if(kept_.begin(), kept_.end(), [&](const Kept& k) {
    return k.Text == text && k.Size == size && k.State == state && k.Fill == fill.rgba() &&
           k.Ink == ink && k.Picture.format() == target.format() &&
           k.Picture.devicePixelRatio() == ratio;
  });
  if (found == kept_.end()) {
    if (kept_.size() < kKept) {
      found = kept_.emplace(kept_.end());
    } else {
      // The cache is full, so the picture unused for longest, the one with the smallest `Used`, is
      // overwritten. With room for 20 and nine rows in the list, rows still on show are not the
      // ones to go.
      found = std::min_element(kept_.begin(), kept_.end(),
                               [](const Kept& a, const Kept& b) { return a.Used < b.Used; });
    }
    // Sized in device pixels: a row of 900 by 30 at ratio 2 needs 1800 by 60. The ratio set next
    // makes it draw at 900 by 30 again.
    QImage picture((QSizeF(size) * ratio).toSize(), target.format());
    picture.setDevicePixelRatio(ratio);
    picture.fill(fill);
    *found = Kept{text, size, state, fill.rgba(), ink, std::move(picture), 0};
    // This painter ends with the block, before the picture is drawn from below.
    QPainter row(&found->Picture);
    row.setRenderHints(painter->renderHints());
    QStyleOptionViewItem at(option);
    initStyleOption(&at, index);
    at.rect.moveTo(0, 0);
    row.setClipRect(at.rect);
    if (!PaintPlainRow(row, at)) {
      // Starts again from the untouched option, because the base paint fills in the text and the
      // rest itself.
      at = option;
      at.rect.moveTo(0, 0);
      QStyledItemDelegate::paint(&row, at, index);
    }
    ++rendered_;
  }
  // Counts hits and new pictures alike, so a higher number means more recent use.
  found->Used = ++uses_;
  painter->drawImage(option.rect.topLeft(), found->Picture);
}

GpsListBox::GpsListBox(QListWidget& list) : list_(list) {
  // A view does not own its delegate; the list as parent deletes it.
  list_.setItemDelegate(new KeptRowDelegate(&list_));
  for (int k = 0; k < kRows; ++k) list_.addItem(QString());
}

// An empty update leaves the list and its scroll position alone, but with `all` an empty vector
// blanks every row.
void GpsListBox::Show(const std::vector<std::string>& newestFirst, bool all) {
  if (newestFirst.empty() && !all) return;
  const int n = static_cast<int>(newestFirst.size());
  // Nine or more new lines would push out every old row, so the texts are replaced in place and
  // lines past the ninth are dropped.
  if (all || n >= kRows) {
    for (int k = 0; k < kRows; ++k) {
      const QString text =
          k < n ? QString::fromStdString(newestFirst[static_cast<std::size_t>(k)]) : QString();
      QListWidgetItem* item = list_.item(k);
      // Setting an equal text would still mark the row as changed and repaint it.
      if (item->text() != text) item->setText(text);
    }
  } else {
    // Runs from the oldest new line to the newest: for {c, b, a}, a goes in first and c ends on
    // top. Each pass removes the bottom row before inserting, so the count stays at nine. takeItem
    // hands the item over, hence the delete.
    for (int k = n - 1; k >= 0; --k) {
      delete list_.takeItem(list_.count() - 1);
      list_.insertItem(0, QString::fromStdString(newestFirst[static_cast<std::size_t>(k)]));
    }
  }
  list_.scrollToTop();
}

// Top row first, with unfilled rows as empty strings.
std::vector<std::string> GpsListBox::Rows() const {
  std::vector<std::string> rows;
  for (int k = 0; k < list_.count(); ++k) rows.push_back(list_.item(k)->text().toStdString());
  return rows;
}

}  // namespace ordax
