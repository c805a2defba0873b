#pragma once

#include <QIcon>
#include <QImage>

namespace ordax {

// The tripmaster's face, drawn here as packaging/ordax-car.svg draws it for
// the menu: a black panel, the pale yellow trip dial with its red needle and
// the finish flag's check. The main window and every dialog carry it.
QImage DrawWindowIcon(int side);
QIcon WindowIcon();

}  // namespace ordax
