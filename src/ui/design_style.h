#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include "display/view_set.h"

namespace ordax {

// Colours of the window's design (RGB) beside those of the view.
constexpr Rgb kGreen = 0x008000;
constexpr Rgb kGray = 0x808080;

QColor ToQColor(Rgb rgb);

// Font families of the design with the fallbacks a Debian car PC has: Tahoma
// becomes DejaVu Sans, the Japanese fonts IPAGothic.
enum class FontFace { Tahoma, Meiryo, HgpGothicE };

// A font of `pixels` design pixels; the layout scales the size with the window.
QFont DesignFont(FontFace face, int pixels, bool bold = false);

// A design caption with "&" before the underlined letter, as rich text with the
// letter underlined ("&&" stays one ampersand).
QString MnemonicRichText(const QString& caption);

}  // namespace ordax
