// The Log page (TabSheetLog): the link strip along the top and the memo with the
// copy of the event log below it. The window stretches both to the page.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "ui/control_builder.h"
#include "ui/window_pages.h"

namespace ordax {

void BuildLogPage(ControlBuilder& b) {
  QWidget* page = b.Parent();
  auto* strip = new QWidget(page);
  b.Place(strip, "Panel1", {0, 0, kDesignWidth, 65}, 0);
  ControlBuilder inStrip(b, strip);
  inStrip.Button("ButtonURL", {8, 10, 49, 41}, "");
  auto* url = new QLineEdit(strip);
  url->setFont(DesignFont(FontFace::Tahoma, 19));
  inStrip.Place(url, "EditURL", {72, 16, 881, 31}, 19);

  auto* memo = new QPlainTextEdit(page);
  memo->setFont(DesignFont(FontFace::HgpGothicE, 21));
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  b.Place(memo, "MemoLog", {0, 65, kDesignWidth, 400}, 21);
}

}  // namespace ordax
