#include "ui/design_style.h"

#include <QFontDatabase>
#include <QStringList>

namespace ordax {

QColor ToQColor(Rgb rgb) {
  return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

namespace {

// DejaVu Sans runs about 14 % wider than Tahoma; narrowed by that much, the
// captions fill the panels as the design drew them instead of being cut off.
constexpr int kDejaVuToTahomaStretch = 86;

bool HasTahoma() {
  static const bool has = QFontDatabase::hasFamily(QStringLiteral("Tahoma"));
  return has;
}

}  // namespace

QFont DesignFont(FontFace face, int pixels, bool bold) {
  QFont font;
  switch (face) {
    case FontFace::Tahoma:
      font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans")});
      if (!HasTahoma()) font.setStretch(kDejaVuToTahomaStretch);
      break;
    case FontFace::Meiryo:
      font.setFamilies({QStringLiteral("メイリオ"), QStringLiteral("IPAGothic")});
      break;
    case FontFace::HgpGothicE:
      font.setFamilies({QStringLiteral("HGPｺﾞｼｯｸE"), QStringLiteral("IPAGothic")});
      break;
  }
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

QString MnemonicRichText(const QString& caption) {
  QString out;
  for (qsizetype k = 0; k < caption.size(); ++k) {
    const QChar c = caption[k];
    if (c == u'&' && k + 1 < caption.size()) {
      const QChar next = caption[++k];
      if (next == u'&') {
        out += QStringLiteral("&amp;");
      } else {
        out += QStringLiteral("<u>") + QString(next).toHtmlEscaped() + QStringLiteral("</u>");
      }
      continue;
    }
    out += QString(c).toHtmlEscaped();
  }
  // Keeps the blanks the captions end with.
  out.replace(u' ', QStringLiteral("&nbsp;"));
  return out;
}

}  // namespace ordax
