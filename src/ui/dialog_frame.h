#pragma once

#include <QWidget>

class QPainter;

namespace ordax {

// The window flags of the keypad dialogs and the message boxes: a window the
// window manager keeps above the main window and the trip popup and gives no
// minimise, maximise or close button and no window menu. On X11 a transient
// dialog keeps those whatever its hints ask (openbox lets no hint remove
// them), and a minimised dialog hides the main window with it; a splash
// window has none of them, is still managed, moved and given the focus, so
// on X11 the dialogs are that; on other platforms, a dialog with a title only.
Qt::WindowFlags FixedDialogFlags();

// Where a dialog of `size` goes: centred on the main window it belongs to
// (`parent`'s window, its frame included), kept inside that screen's free area;
// centred on the screen without one.
QPoint CentredOnMainWindow(const QWidget* parent, QSize size);

// The scale the main window's layout has: the dialogs and messages over it
// grow with it. 1 without a parent.
double LayoutScaleOf(const QWidget* parent);

// The dialog's own border, as the window manager's frame is not drawn.
void PaintDialogBorder(QWidget& dialog, double scale);

}  // namespace ordax
