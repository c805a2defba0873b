#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

#include "display/view_set.h"
#include "ui/design_layout.h"
#include "ui/design_style.h"

class QLabel;
class QPushButton;
class QToolButton;

namespace ordax {

class PanelLabel;

// Makes the controls of one page (or the header bar) at their design places:
// each widget carries the control's name as its objectName.
class ControlBuilder {
 public:
  ControlBuilder(DesignLayout& layout, QWidget* parent) : layout_(layout), parent_(parent) {}
  // The same layout, on another parent.
  ControlBuilder(const ControlBuilder& other, QWidget* parent)
      : layout_(other.layout_), parent_(parent) {}

  // A display panel: black, lowered bevel, bold 37 px.
  PanelLabel* Panel(const char* name, QRect rect, const QString& caption, Rgb color,
                    Qt::Alignment align, int fontPixels = 37);
  // A label without bevel or background of its own.
  PanelLabel* Label(const char* name, QRect rect, const QString& caption, int fontPixels,
                    bool bold = false, Rgb color = kBlack,
                    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
  // A static heading; "&" underlines the next letter.
  QLabel* Heading(const char* name, QRect rect, const QString& caption, int fontPixels = 19);
  // A speed button: a flat-faced button of the given colour.
  QToolButton* SpeedButton(const char* name, QRect rect, const QString& caption, Rgb face,
                           int fontPixels = 24, bool bold = true, Rgb text = kBlack);
  QPushButton* Button(const char* name, QRect rect, const QString& caption, int fontPixels = 24);
  // Any other widget, named and placed.
  template <typename W>
  W* Place(W* widget, const char* name, QRect rect, int fontPixels) {
    widget->setObjectName(QString::fromLatin1(name));
    layout_.Place(widget, rect, fontPixels);
    return widget;
  }

  QWidget* Parent() const { return parent_; }

 private:
  DesignLayout& layout_;
  QWidget* parent_;
};

}  // namespace ordax
