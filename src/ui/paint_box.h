#pragma once

#include <QImage>
#include <QWidget>

namespace ordax {

// PaintBoxSS and PaintBoxRecc: show the stage map drawn off screen, copied onto
// the box in one go so it never shows half a map, in the window's paint pass
// together with the panels that changed with it.
class PaintBox : public QWidget {
  Q_OBJECT

 public:
  explicit PaintBox(QWidget* parent = nullptr);

  // Shows the finished picture from the next paint pass on; `image` is kept by
  // its painter and shown until the next one.
  void ShowImage(const QImage& image);
  const QImage* Image() const { return image_; }

 signals:
  // A repaint without a new picture (exposed, resized): the owner draws anew.
  void repaintWanted();
  void doubleClicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  const QImage* image_ = nullptr;
};

}  // namespace ordax
