// PanelLabel paints its kept caption with the very pixels QLabel paints: every
// caption kind, alignment, bevel and font of the design, also changed, clipped
// and disabled.
#include "ui/panel_label.h"

#include <gtest/gtest.h>

#include <QImage>
#include <memory>

#include "ui/design_style.h"

namespace ordax {
namespace {

struct Look {
  FontFace face;
  int pixels;
  bool bold;
  Qt::Alignment align;
  Bevel bevel;
  QSize size;
};

// A template, so that both label classes get the very same calls and a differing pixel can only
// come from how they paint.
template <typename Label>
void Dress(Label& l, const Look& look, Rgb text, bool filled) {
  // Keeps QLabel from guessing whether a caption is rich text.
  l.setTextFormat(Qt::PlainText);
  l.setFont(DesignFont(look.face, look.pixels, look.bold));
  l.setAlignment(look.align);
  QPalette p = l.palette();
  // Without a colour group this sets active, inactive and disabled alike, so a disabled label gets
  // the same text colour.
  p.setColor(QPalette::WindowText, ToQColor(text));
  if (filled) p.setColor(QPalette::Window, ToQColor(kBlack));
  l.setPalette(p);
  // The Window colour set above is painted only when this is on.
  l.setAutoFillBackground(filled);
  switch (look.bevel) {
    case Bevel::None:
      l.setFrameShape(QFrame::NoFrame);
      break;
    case Bevel::Raised:
      l.setFrameShape(QFrame::Panel);
      l.setFrameShadow(QFrame::Raised);
      break;
    case Bevel::Lowered:
      l.setFrameShape(QFrame::Panel);
      l.setFrameShadow(QFrame::Sunken);
      break;
  }
  l.resize(look.size);
}

// grab() renders a widget that was never shown. One common format without alpha makes the
// comparison of two shots one of colours alone.
QImage Shot(QWidget& w) {
  return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(PanelLabel, PaintsTheVeryPixelsOfAQLabel) {
  const Look looks[] = {
      {FontFace::Tahoma, 37, true, Qt::AlignRight | Qt::AlignVCenter, Bevel::Lowered, {132, 49}},
      {FontFace::Tahoma, 37, true, Qt::AlignHCenter | Qt::AlignVCenter, Bevel::Lowered, {205, 49}},
      {FontFace::Tahoma, 43, true, Qt::AlignHCenter | Qt::AlignVCenter, Bevel::Lowered, {209, 53}},
      {FontFace::Tahoma, 19, false, Qt::AlignLeft | Qt::AlignVCenter, Bevel::None, {118, 23}},
      {FontFace::Tahoma, 12, false, Qt::AlignCenter, Bevel::Raised, {28, 26}},
      {FontFace::Meiryo, 24, false, Qt::AlignLeft | Qt::AlignVCenter, Bevel::Lowered, {833, 41}},
      {FontFace::Tahoma, 24, true, Qt::AlignRight | Qt::AlignBottom, Bevel::None, {99, 40}},
      {FontFace::Tahoma, 24, true, Qt::AlignLeft | Qt::AlignTop, Bevel::Raised, {99, 40}},
  };
  // The trailing blanks matter with right alignment, where they move the visible text to the left.
  const char* captions[] = {
      "",
      "0.00 ",
      "12:34:56",
      "-1:02:03.4 ",
      "100%",
      "123.45km/h",
      "N35.123456",
      "K=1.020408",
      "/home/co-driver/データ/",
      "- - - - - -",
      "a caption far too long for the panel it stands in ",  // clipped
  };
  for (const Look& look : looks) {
    for (bool filled : {true, false}) {
      for (bool enabled : {true, false}) {
        // One pair serves all captions of a combination, so a layout wrongly kept from the caption
        // before would show as a difference.
        PanelLabel kept;
        QLabel plain;
        Dress(kept, look, kYellow, filled);
        Dress(plain, look, kYellow, filled);
        kept.setEnabled(enabled);
        plain.setEnabled(enabled);
        for (const char* caption : captions) {
          SCOPED_TRACE(std::string(caption) + " " + std::to_string(look.pixels) + "px " +
                       std::to_string(look.align) + (filled ? " filled" : "") +
                       (enabled ? "" : " disabled"));
          // The captions include Japanese text, so they are decoded as UTF-8.
          const QString text = QString::fromUtf8(caption);
          kept.setText(text);
          plain.setText(text);
          // Stops at the first difference; the loops would otherwise report the same fault for up
          // to 8 x 2 x 2 x 11 = 352 captions.
          ASSERT_EQ(Shot(kept), Shot(plain));
          ASSERT_EQ(Shot(kept), Shot(plain));  // painted again from what it kept
        }
        // A new font lays the caption out anew.
        const QFont larger = DesignFont(look.face, look.pixels + 3, look.bold);
        // The text stays the last caption and only the font grows, for example from 37 to 40
        // pixels, so a layout kept by text alone would fail here.
        kept.setFont(larger);
        plain.setFont(larger);
        ASSERT_EQ(Shot(kept), Shot(plain));
      }
    }
  }
}

}  // namespace
}  // namespace ordax
