#pragma once

#include <QFont>
#include <QLabel>
#include <QTextLayout>

#include "display/view_set.h"

namespace ordax {

// A panel or label of the window: a caption with its colours and bevel, and the
// clicks and double clicks that some panels answer. It paints as QLabel does,
// but keeps its caption laid out until the caption or the font changes, so a
// panel painted again unchanged (exposed, its page shown) only draws it.
class PanelLabel : public QLabel {
  Q_OBJECT

 public:
  explicit PanelLabel(QWidget* parent = nullptr);

  void SetBevel(Bevel bevel);
  Bevel BevelOuter() const { return bevel_; }
  void SetFontColor(Rgb color);
  void SetBackground(Rgb color);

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

  Bevel bevel_ = Bevel::None;
  bool pressed_ = false;
  QTextLayout layout_;
  QTextLine line_;
  QString laidOutText_;
  QFont laidOutFont_;
  bool laidOut_ = false;
};

}  // namespace ordax
