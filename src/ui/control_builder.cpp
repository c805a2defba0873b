/*
 * Creates each kind of control as a child of the builder's parent, styles it, and hands it to
 * Place, which names it and registers it with the layout. The font is set here at design pixels,
 * and Place passes the same number on so the layout can rescale it later. The Qt parent owns the
 * widgets; the returned pointers carry no ownership.
 */
#include "ui/control_builder.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "ui/panel_label.h"

namespace ordax {

PanelLabel* ControlBuilder::Panel(const char* name, QRect rect, const QString& caption, Rgb color,
                                  Qt::Alignment align, int fontPixels) {
  auto* panel = new PanelLabel(parent_);
  panel->setText(caption);
  panel->setFont(DesignFont(FontFace::Tahoma, fontPixels, true));
  // Callers give the horizontal side only; the vertical centring is added here.
  panel->setAlignment(align | Qt::AlignVCenter);
  panel->SetBackground(kBlack);
  panel->SetFontColor(color);
  panel->SetBevel(Bevel::Lowered);
  return Place(panel, name, rect, fontPixels);
}

PanelLabel* ControlBuilder::Label(const char* name, QRect rect, const QString& caption,
                                  int fontPixels, bool bold, Rgb color, Qt::Alignment align) {
  auto* label = new PanelLabel(parent_);
  label->setText(caption);
  label->setFont(DesignFont(FontFace::Tahoma, fontPixels, bold));
  // Taken as given, without the vertical centring that Panel adds.
  label->setAlignment(align);
  label->SetFontColor(color);
  return Place(label, name, rect, fontPixels);
}

QLabel* ControlBuilder::Heading(const char* name, QRect rect, const QString& caption,
                                int fontPixels) {
  auto* label = new QLabel(parent_);
  // A QLabel treats "&" as a mnemonic only when it has a buddy, so the underline is made with rich
  // text instead.
  label->setTextFormat(Qt::RichText);
  label->setText(MnemonicRichText(caption));
  label->setFont(DesignFont(FontFace::Tahoma, fontPixels));
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  return Place(label, name, rect, fontPixels);
}

QToolButton* ControlBuilder::SpeedButton(const char* name, QRect rect, const QString& caption,
                                         Rgb face, int fontPixels, bool bold, Rgb text) {
  auto* button = new QToolButton(parent_);
  button->setText(caption);
  button->setFont(DesignFont(FontFace::Tahoma, fontPixels, bold));
  // A click then leaves the keyboard focus where it was.
  button->setFocusPolicy(Qt::NoFocus);
  QPalette p = button->palette();
  p.setColor(QPalette::Button, ToQColor(face));
  p.setColor(QPalette::ButtonText, ToQColor(text));
  button->setPalette(p);
  // Fills the button's rectangle from the palette before the style paints over it.
  button->setAutoFillBackground(true);
  return Place(button, name, rect, fontPixels);
}

QPushButton* ControlBuilder::Button(const char* name, QRect rect, const QString& caption,
                                    int fontPixels) {
  auto* button = new QPushButton(caption, parent_);
  button->setFont(DesignFont(FontFace::Tahoma, fontPixels));
  button->setFocusPolicy(Qt::NoFocus);
  return Place(button, name, rect, fontPixels);
}

}  // namespace ordax
