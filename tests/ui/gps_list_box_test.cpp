// ListBoxGpsText: rows painted through their kept pictures, laid out once by
// the list box itself, come out as the list's own delegate paints them, and a
// new line lays out one row only.
#include "ui/gps_list_box.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QListWidget>
#include <memory>

#include "ui/design_style.h"

namespace ordax {
namespace {

// The list as the GPS page builds it.
std::unique_ptr<QListWidget> MakeList() {
  auto list = std::make_unique<QListWidget>();
  list->setFont(DesignFont(FontFace::Tahoma, 19));
  list->setFocusPolicy(Qt::NoFocus);
  list->setSelectionMode(QAbstractItemView::NoSelection);
  list->setUniformItemSizes(true);
  list->resize(947, 300);
  return list;
}

QImage Render(QListWidget& list, QImage::Format format) {
  QImage image(list.size(), format);
  image.fill(Qt::magenta);
  list.render(&image);
  return image;
}

// Sentences of the lengths a receiver sends.
std::string Line(int k) {
  const std::string t = std::to_string(10 + k % 50);
  switch (k % 3) {
    case 0:
      return "$GPRMC,0930" + t + ".200,A,3518.0043,N,13706.0044,E,43.20,61.50,180524,,,A*3C";
    case 1:
      return "$GPGGA,0930" + t + ".200,3518.0043,N,13706.0044,E,1,09,0.90,52.4,M,38.0,M,,*5E";
    default:
      return "$GPGSV,3,1,12,01,40,083,46,02,17,308,41,12,07,344,39,14,22,228,45*7" + t;
  }
}

TEST(GpsListBox, KeptRowsPaintTheVeryPixelsOfTheListsOwnDelegate) {
  for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
    SCOPED_TRACE(format);
    auto plain = MakeList();
    auto kept = MakeList();
    GpsListBox plainBox(*plain);
    plain->setItemDelegate(new QStyledItemDelegate(plain.get()));
    GpsListBox keptBox(*kept);
    auto* delegate = dynamic_cast<KeptRowDelegate*>(kept->itemDelegate());
    ASSERT_NE(delegate, nullptr);

    std::vector<std::string> lines;
    for (int k = 5; k >= 0; --k) lines.push_back(Line(k));  // six of nine rows
    plainBox.Show(lines, true);
    keptBox.Show(lines, true);
    ASSERT_EQ(Render(*kept, format), Render(*plain, format));
    const int first = delegate->Rendered();
    EXPECT_EQ(first, 7);  // six lines and the empty rows' one picture

    for (int k = 6; k < 12; ++k) {
      plainBox.Show({Line(k)}, false);
      keptBox.Show({Line(k)}, false);
      ASSERT_EQ(Render(*kept, format), Render(*plain, format)) << "line " << k;
      EXPECT_EQ(delegate->Rendered(), first + (k - 5)) << "line " << k;
    }
    // Every row moved down, the oldest gone.
    std::vector<std::string> expected;
    for (int k = 11; k >= 3; --k) expected.push_back(Line(k));
    EXPECT_EQ(keptBox.Rows(), expected);
    EXPECT_EQ(plainBox.Rows(), expected);
    // In other colours (the night's): pictures in those, none of the day's.
    QPalette dark = kept->palette();
    dark.setColor(QPalette::Base, QColor(0x1A, 0x1A, 0x1A));
    dark.setColor(QPalette::Text, QColor(0x9E, 0x9E, 0x9E));
    plain->setPalette(dark);
    kept->setPalette(dark);
    ASSERT_EQ(Render(*kept, format), Render(*plain, format));
    // Disabled, in the disabled colours: pictures of their own.
    plain->setEnabled(false);
    kept->setEnabled(false);
    EXPECT_EQ(Render(*kept, format), Render(*plain, format));
  }
}

}  // namespace
}  // namespace ordax
