#pragma once

#include <QLabel>

#include "display/view_set.h"

namespace ordax {

// A panel or label of the window: a caption with its colours and bevel, and the
// clicks and double clicks that some panels answer.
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

 private:
  Bevel bevel_ = Bevel::None;
  bool pressed_ = false;
};

}  // namespace ordax
