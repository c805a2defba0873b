#pragma once

#include <QImage>
#include <QWidget>

namespace ordax {

// PaintBoxSS and PaintBoxRecc: show the stage map drawn off screen, copied onto
// the box in one go so it never shows half a map.
class PaintBox : public QWidget {
  Q_OBJECT

 public:
  explicit PaintBox(QWidget* parent = nullptr);

  // Takes the finished picture and paints it at once.
  void ShowImage(QImage image);
  const QImage& Image() const { return image_; }

 signals:
  // A repaint without a new picture (exposed, resized): the owner draws anew.
  void repaintWanted();
  void doubleClicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  QImage image_;
};

}  // namespace ordax
