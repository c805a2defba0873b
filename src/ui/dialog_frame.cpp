/*
 * Helpers that give a fixed-size dialog its window flags, its position over the main window, its
 * scale and a painted border.
 */
#include "ui/dialog_frame.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "ui/design_layout.h"

namespace ordax {

namespace {

constexpr int kBorder = 3;

}  // namespace

Qt::WindowFlags FixedDialogFlags() {
  // On X11, window managers normally leave a splash window without a title bar or frame.
  if (QGuiApplication::platformName() == QLatin1String("xcb")) {
    return Qt::SplashScreen | Qt::WindowStaysOnTopHint;
  }
  // Elsewhere a dialog without the buttons it can do without.
  return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
         Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint;
}

QPoint CentredOnMainWindow(const QWidget* parent, QSize size) {
  const QWidget* main = parent ? parent->window() : nullptr;
  const QScreen* screen = main ? main->screen() : nullptr;
  if (!screen) screen = QGuiApplication::primaryScreen();
  const QRect free = screen ? screen->availableGeometry() : QRect();
  // A main window that is not visible gives no useful place to centre on, so the screen's free
  // area is used.
  const QRect over = main && main->isVisible() ? main->frameGeometry() : free;
  QPoint at(over.x() + (over.width() - size.width()) / 2,
            over.y() + (over.height() - size.height()) / 2);
  if (!free.isEmpty()) {
    // A dialog larger than the room left keeps its top left corner on screen.
    at.setX(std::max(free.left(), std::min(at.x(), free.right() + 1 - size.width())));
    // With 600 px free from 0 and a dialog 700 high, the min gives -100 and the outer max brings
    // it back to 0.
    at.setY(std::max(free.top(), std::min(at.y(), free.bottom() + 1 - size.height())));
  }
  return at;
}

double LayoutScaleOf(const QWidget* parent) {
  if (!parent) return 1.0;
  // Goes by the present size of the top-level window, not by the parent widget's own.
  return ScaleToFit(parent->window()->size());
}

void PaintDialogBorder(QWidget& dialog, double scale) {
  QPainter painter(&dialog);
  const int width = std::max(1, static_cast<int>(std::lround(kBorder * scale)));
  QPen pen(dialog.palette().color(QPalette::Shadow), width);
  // Keeps the corners square; Qt's default join would cut them off.
  pen.setJoinStyle(Qt::MiterJoin);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  // The pen is centred on its line, so the rectangle moves in by half the width. In a dialog 100
  // px wide, a 3 px pen has its lines at 1 and 98, covering 0 to 2 and 97 to 99; the extra pixel
  // for odd widths keeps the far edges inside.
  const int inset = width / 2;
  painter.drawRect(dialog.rect().adjusted(inset, inset, -inset - (width % 2 ? 1 : 0),
                                          -inset - (width % 2 ? 1 : 0)));
}

}  // namespace ordax
