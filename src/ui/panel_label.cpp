/*
 * Draws a one-line caption with its frame and colours, and turns mouse events into click signals.
 * paintEvent leaves captions that one prepared line cannot show to QLabel; for the others it works
 * out the rectangle and offsets and draws the line that LaidOut returns. LaidOut compares text and
 * font at each paint, so nothing has to tell it that the caption changed.
 */
#include "ui/panel_label.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTextOption>

#include "ui/design_style.h"

namespace ordax {

PanelLabel::PanelLabel(QWidget* parent) : QLabel(parent) {
  // Stops QLabel from detecting rich text; paintEvent draws the kept line only for plain text.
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
  // Qt fills a child widget with its Window colour only when this is set.
  setAutoFillBackground(true);
}

void PanelLabel::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) pressed_ = true;
  QLabel::mousePressEvent(event);
}

void PanelLabel::mouseReleaseEvent(QMouseEvent* event) {
  // A click needs the left button pressed here and released inside the label, so dragging off
  // cancels it.
  const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->pos());
  pressed_ = false;
  QLabel::mouseReleaseEvent(event);
  if (click) emit clicked();
}

void PanelLabel::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    // The second press of a double click is no click of its own.
    pressed_ = false;
    // A whole double click gives one clicked, from its first release, and then one doubleClicked.
    emit doubleClicked();
  }
  QLabel::mouseDoubleClickEvent(event);
}

const QTextLine& PanelLabel::LaidOut() {
  // Size and alignment are left out of the test because they are applied only when drawing, so a
  // resize alone keeps the line.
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
  // Keeps the shaped text between draws; without it Qt may drop that data and shape the text
  // again.
  layout_.setCacheEnabled(true);
  layout_.beginLayout();
  line_ = layout_.createLine();
  // Far wider than a caption, so the single createLine takes the whole text without a break.
  line_.setLineWidth(0x01000000);
  line_.setPosition(QPointF(0, 0));
  layout_.endLayout();
  laidOut_ = true;
  return line_;
}

void PanelLabel::paintEvent(QPaintEvent* event) {
  // What the kept line cannot stand for goes the way of QLabel: more lines,
  // wrapping, text a layout would change (tabs, line breaks, length variants).
  const QString caption = text();
  if (wordWrap() || !pixmap().isNull() || textFormat() != Qt::PlainText ||
      caption.contains(QLatin1Char('\t')) || caption.contains(QLatin1Char('\r')) ||
      caption.contains(QLatin1Char('\n')) || caption.contains(QChar(0x9c)) ||
      caption.contains(QChar::LineSeparator) || caption.isRightToLeft()) {
    QLabel::paintEvent(event);
    return;
  }
  QPainter painter(this);
  drawFrame(&painter);
  if (caption.isEmpty()) return;

  // The rectangle QLabel gives the text: the contents less margin and indent.
  QRect r = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
  const Qt::Alignment align = QStyle::visualAlignment(Qt::LeftToRight, alignment());
  int m = indent();
  // A negative indent asks for the automatic one: half the width of an "x" when there is a frame,
  // none otherwise. An "x" 13 wide gives 6.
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
    // The drawing position goes by the advance, the box for the clip test by the natural width;
    // the two can differ.
    xoff = r.width() - advance;
  } else if (align & Qt::AlignHCenter) {
    boundsX = (r.width() - width) / 2;
    xoff = (r.width() - advance) / 2;
  }
  const QRectF bounds(r.x() + boundsX, r.y() + yoff, width, height);
  // The clip is set only when the text would leave the rectangle.
  if (!QRectF(r).contains(bounds)) painter.setClipRect(r, Qt::IntersectClip);

  QStyleOption opt;
  // Takes the palette in the widget's present state, so a disabled label gets its disabled colour.
  opt.initFrom(this);
  painter.setPen(QPen(opt.palette.brush(foregroundRole()), painter.pen().widthF()));
  line.draw(&painter, QPointF(r.x() + xoff, r.y() + yoff));
}

}  // namespace ordax
