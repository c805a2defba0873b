#pragma once

#include <QWidget>

namespace ordax {

// ShapeRec: a red filled circle with a black outline, the recording mark.
class ShapeCircle : public QWidget {
 public:
  explicit ShapeCircle(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace ordax
