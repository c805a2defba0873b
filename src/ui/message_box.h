#pragma once

#include <QMessageBox>
#include <string_view>

namespace ordax {

// The window's message box: a finger answers it in a moving car. Text and
// buttons scale with the layout of the main window it opens over, as the
// keypad dialogs do, the buttons never smaller than a key of the keypad; it
// has the keypad dialogs' border and place (above the main window, centred on
// it, no button of the window manager).
class MessageBox final : public QMessageBox {
 public:
  MessageBox(QWidget* parent, Icon icon, std::string_view text, StandardButtons buttons,
             StandardButton defaultButton = NoButton);

  double Scale() const { return scale_; }

  // Shown modally; the button pressed (NoButton when it was closed otherwise).
  static StandardButton Ask(QWidget* parent, Icon icon, std::string_view text,
                            StandardButtons buttons, StandardButton defaultButton = NoButton);

  // A button's size in design pixels: at least the keypad's key.
  static constexpr int kButtonWidth = 120;
  static constexpr int kButtonHeight = 60;
  static constexpr int kTextFont = 24;
  static constexpr int kIconSize = 48;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  double scale_;
};

}  // namespace ordax
