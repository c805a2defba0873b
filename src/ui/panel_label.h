#pragma once

#include <QFont>
#include <QLabel>
#include <QRawFont>
#include <QTextLayout>
#include <vector>

#include "display/view_set.h"

namespace ordax {

// A panel or label of the window: a caption with its colours and bevel, and the
// clicks and double clicks that some panels answer. It paints as QLabel does,
// but keeps its caption laid out until the caption or the font changes, so a
// panel painted again unchanged (exposed, its page shown) only draws it.
// SetCaption repaints only the cells of the glyphs that differ: a figure that
// moves on by one digit costs the pixels of that digit, not of the panel.
class PanelLabel : public QLabel {
  Q_OBJECT

 public:
  explicit PanelLabel(QWidget* parent = nullptr);

  void SetBevel(Bevel bevel);
  Bevel BevelOuter() const { return bevel_; }
  void SetFontColor(Rgb color);
  void SetBackground(Rgb color);
  // setText, repainting only where the new caption's glyphs differ from the
  // old one's when both are drawn from the kept line.
  void SetCaption(const QString& caption);

 signals:
  void clicked();
  void doubleClicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // The caption's one line, laid out for `font()`.
  const QTextLine& LaidOut();
  // Whether the caption is painted from the kept line (not by QLabel).
  bool DrawsKeptLine(const QString& caption) const;
  // Where the kept line is drawn: the text rectangle, the line's origin in it,
  // and whether it needs clipping to the rectangle.
  struct Placement {
    QRect Rect;
    QPointF Origin;
    bool Clipped = false;
  };
  Placement Place();
  // The glyphs of the kept line as painted: font, glyph and position.
  struct PlacedGlyph {
    QRawFont Font;
    quint32 Index = 0;
    QPointF At;
    bool operator==(const PlacedGlyph& o) const {
      return Index == o.Index && At == o.At && Font == o.Font;
    }
  };
  const std::vector<PlacedGlyph>& PlacedGlyphs();

  Bevel bevel_ = Bevel::None;
  bool pressed_ = false;
  QTextLayout layout_;
  QTextLine line_;
  QString laidOutText_;
  QFont laidOutFont_;
  bool laidOut_ = false;
  std::vector<PlacedGlyph> placed_;
  QPointF placedOrigin_;
  QString placedText_;
  QFont placedFont_;
  bool placedValid_ = false;
};

}  // namespace ordax
