#include "ui/panel_label.h"

#include <QGlyphRun>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTextOption>
#include <cmath>

#include "ui/design_style.h"

namespace ordax {

PanelLabel::PanelLabel(QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  setFrameShape(QFrame::NoFrame);
}

void PanelLabel::SetBevel(Bevel bevel) {
  bevel_ = bevel;
  switch (bevel) {
    case Bevel::None:
      setFrameShape(QFrame::NoFrame);
      break;
    case Bevel::Raised:
      setFrameShape(QFrame::Panel);
      setFrameShadow(QFrame::Raised);
      break;
    case Bevel::Lowered:
      setFrameShape(QFrame::Panel);
      setFrameShadow(QFrame::Sunken);
      break;
  }
}

void PanelLabel::SetFontColor(Rgb color) {
  QPalette p = palette();
  p.setColor(QPalette::WindowText, ToQColor(color));
  setPalette(p);
}

void PanelLabel::SetBackground(Rgb color) {
  QPalette p = palette();
  p.setColor(QPalette::Window, ToQColor(color));
  setPalette(p);
  setAutoFillBackground(true);
}

void PanelLabel::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) pressed_ = true;
  QLabel::mousePressEvent(event);
}

void PanelLabel::mouseReleaseEvent(QMouseEvent* event) {
  const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->pos());
  pressed_ = false;
  QLabel::mouseReleaseEvent(event);
  if (click) emit clicked();
}

void PanelLabel::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    // The second press of a double click is no click of its own.
    pressed_ = false;
    emit doubleClicked();
  }
  QLabel::mouseDoubleClickEvent(event);
}

const QTextLine& PanelLabel::LaidOut() {
  if (laidOut_ && laidOutText_ == text() && laidOutFont_ == font()) return line_;
  laidOutText_ = text();
  laidOutFont_ = font();
  // As QPainter::drawText lays out one line: the line starts left, the
  // alignment is applied when it is drawn.
  QTextOption option;
  option.setTextDirection(Qt::LeftToRight);
  option.setAlignment(Qt::AlignLeft);
  layout_.clearLayout();
  layout_.setText(laidOutText_);
  layout_.setFont(laidOutFont_);
  layout_.setTextOption(option);
  layout_.setCacheEnabled(true);
  layout_.beginLayout();
  line_ = layout_.createLine();
  line_.setLineWidth(0x01000000);
  line_.setPosition(QPointF(0, 0));
  layout_.endLayout();
  laidOut_ = true;
  return line_;
}

bool PanelLabel::DrawsKeptLine(const QString& caption) const {
  // What the kept line cannot stand for goes the way of QLabel: more lines,
  // wrapping, text a layout would change (tabs, line breaks, length variants).
  return !wordWrap() && pixmap().isNull() && textFormat() == Qt::PlainText &&
         !caption.contains(QLatin1Char('\t')) && !caption.contains(QLatin1Char('\r')) &&
         !caption.contains(QLatin1Char('\n')) && !caption.contains(QChar(0x9c)) &&
         !caption.contains(QChar::LineSeparator) && !caption.isRightToLeft();
}

PanelLabel::Placement PanelLabel::Place() {
  // The rectangle QLabel gives the text: the contents less margin and indent.
  QRect r = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
  const Qt::Alignment align = QStyle::visualAlignment(Qt::LeftToRight, alignment());
  int m = indent();
  if (m < 0 && frameWidth() != 0) m = fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2;
  if (m > 0) {
    if (align & Qt::AlignLeft) r.setLeft(r.left() + m);
    if (align & Qt::AlignRight) r.setRight(r.right() - m);
    if (align & Qt::AlignTop) r.setTop(r.top() + m);
    if (align & Qt::AlignBottom) r.setBottom(r.bottom() - m);
  }

  // Placed and clipped as QPainter::drawText places one line in a rectangle.
  const QTextLine& line = LaidOut();
  const qreal height = line.ascent() + line.descent();
  const qreal width = line.naturalTextWidth();
  const qreal advance = line.horizontalAdvance();
  qreal yoff = 0;
  if (align & Qt::AlignBottom) {
    yoff = r.height() - height;
  } else if (align & Qt::AlignVCenter) {
    yoff = (r.height() - height) / 2;
  }
  qreal boundsX = 0, xoff = 0;
  if (align & Qt::AlignRight) {
    boundsX = r.width() - width;
    xoff = r.width() - advance;
  } else if (align & Qt::AlignHCenter) {
    boundsX = (r.width() - width) / 2;
    xoff = (r.width() - advance) / 2;
  }
  const QRectF bounds(r.x() + boundsX, r.y() + yoff, width, height);
  return {r, QPointF(r.x() + xoff, r.y() + yoff), !QRectF(r).contains(bounds)};
}

const std::vector<PanelLabel::PlacedGlyph>& PanelLabel::PlacedGlyphs() {
  const Placement place = Place();
  // The glyphs of the line as SetCaption last placed them stand while the line
  // and its origin do.
  if (placedValid_ && placedOrigin_ == place.Origin && placedText_ == laidOutText_ &&
      placedFont_ == laidOutFont_) {
    return placed_;
  }
  placed_.clear();
  if (!laidOutText_.isEmpty()) {
    for (const QGlyphRun& run : line_.glyphRuns()) {
      const QList<quint32> indexes = run.glyphIndexes();
      const QList<QPointF> positions = run.positions();
      const QRawFont raw = run.rawFont();
      for (qsizetype k = 0; k < indexes.size() && k < positions.size(); ++k) {
        placed_.push_back({raw, indexes[k], place.Origin + positions[k]});
      }
    }
  }
  placedValid_ = true;
  placedOrigin_ = place.Origin;
  placedText_ = laidOutText_;
  placedFont_ = laidOutFont_;
  return placed_;
}

void PanelLabel::SetCaption(const QString& caption) {
  if (caption == text()) return;
  const QFont f = font();
  // Only where this label paints the line itself, unclipped, with nothing but
  // glyphs, is what lies outside the changed glyphs known to stay as it is.
  const bool narrow = isVisible() && updatesEnabled() && DrawsKeptLine(text()) &&
                      DrawsKeptLine(caption) && !f.underline() && !f.overline() && !f.strikeOut() &&
                      (text().isEmpty() || !Place().Clipped);
  if (!narrow) {
    setText(caption);
    return;
  }
  PlacedGlyphs();
  const std::vector<PlacedGlyph> before = std::move(placed_);
  placed_.clear();
  placedValid_ = false;
  // QLabel repaints its whole contents on a new text; here the repaint is ours.
  setAttribute(Qt::WA_UpdatesDisabled, true);
  setText(caption);
  setAttribute(Qt::WA_UpdatesDisabled, false);
  if (!caption.isEmpty() && Place().Clipped) {
    update(contentsRect());
    return;
  }
  const std::vector<PlacedGlyph>& after = PlacedGlyphs();

  // The glyphs that stay, at the same places, from the left and from the right.
  std::size_t same = 0;
  while (same < before.size() && same < after.size() && before[same] == after[same]) ++same;
  std::size_t tail = 0;
  while (tail < before.size() - same && tail < after.size() - same &&
         before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) {
    ++tail;
  }
  QRectF changed;
  auto add = [&](const std::vector<PlacedGlyph>& glyphs) {
    for (std::size_t k = same; k + tail < glyphs.size(); ++k) {
      const PlacedGlyph& g = glyphs[k];
      changed |= g.Font.boundingRect(g.Index).translated(g.At);
    }
  };
  add(before);
  add(after);
  if (changed.isEmpty()) return;
  // A few pixels beyond the outline for hinting and antialiasing, and the full
  // height of the contents, where the line box and the glyphs may differ.
  constexpr int kSlack = 3;
  const QRect contents = contentsRect();
  const QRect cells(
      QPoint(static_cast<int>(std::floor(changed.left())) - kSlack, contents.top()),
      QPoint(static_cast<int>(std::ceil(changed.right())) + kSlack, contents.bottom()));
  update(cells & rect());
}

void PanelLabel::paintEvent(QPaintEvent* event) {
  const QString caption = text();
  if (!DrawsKeptLine(caption)) {
    QLabel::paintEvent(event);
    return;
  }
  QPainter painter(this);
  drawFrame(&painter);
  if (caption.isEmpty()) return;

  const Placement place = Place();
  if (place.Clipped) painter.setClipRect(place.Rect, Qt::IntersectClip);
  QStyleOption opt;
  opt.initFrom(this);
  painter.setPen(QPen(opt.palette.brush(foregroundRole()), painter.pen().widthF()));
  line_.draw(&painter, place.Origin);
}

}  // namespace ordax
