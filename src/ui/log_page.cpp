// The Log page (TabSheetLog): the link strip along the top and the memo with the
// copy of the event log below it, stretched to the page.
#include "ui/log_page.h"

#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <algorithm>

#include "session/trip_session.h"
#include "ui/control_builder.h"
#include "ui/window_pages.h"

namespace ordax {

// The names given here are the ones LogPage's constructor looks up, so the page must be built
// before a LogPage is made for it.
void BuildLogPage(ControlBuilder& b) {
  QWidget* page = b.Parent();
  auto* strip = new QWidget(page);
  b.Place(strip, "Panel1", {0, 0, kDesignWidth, 65}, 0);
  // Positions given to this builder are relative to the strip, not the page.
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

LogPage::LogPage(QWidget& page, const DesignLayout& layout)
    : QObject(&page),
      page_(page),
      layout_(layout),
      strip_(page.findChild<QWidget*>("Panel1")),
      memo_(page.findChild<QPlainTextEdit*>("MemoLog")),
      url_(page.findChild<QLineEdit*>("EditURL")) {
  // Watching the page's events lets the layout follow its size without a page class of its own.
  page.installEventFilter(this);
}

std::vector<std::string> LogPage::MemoLines() const {
  // "a\nb\n" splits into "a", "b" and "", and counts as two lines; an empty memo splits into one
  // empty string and counts as none.
  QStringList memo = memo_->toPlainText().split(u'\n');
  // A final line end starts no line of its own, as the memo counts them.
  if (!memo.isEmpty() && memo.back().isEmpty()) memo.removeLast();
  std::vector<std::string> lines;
  lines.reserve(memo.size());
  for (const QString& line : memo) lines.push_back(line.toStdString());
  return lines;
}

void LogPage::SetMemoLines(const std::vector<std::string>& lines) {
  QStringList text;
  for (const std::string& line : lines) text << QString::fromStdString(line);
  // Replaces the whole document, which also resets the caret that ButtonURLClick takes its line
  // from.
  memo_->setPlainText(text.join(u'\n'));
}

void LogPage::ButtonURLClick(TripSession& session, UrlOpener& opener) {
  std::string url = url_->text().toStdString();
  // The session gets EditURL's present text in url and may change it; the field is updated only
  // when the call returns true.
  if (session.ButtonURLClick(memo_->textCursor().block().text().toStdString(), url, opener)) {
    url_->setText(QString::fromStdString(url));
  }
}

void LogPage::Fill() {
  const int stripHeight = layout_.Scaled(65);
  strip_->setGeometry(0, 0, page_.width(), stripHeight);
  // With a strip of 65 on a page 465 high the memo gets 400. The minimum of 1 covers a page no
  // taller than the strip.
  memo_->setGeometry(0, stripHeight, page_.width(), std::max(1, page_.height() - stripHeight));
}

bool LogPage::eventFilter(QObject* watched, QEvent* event) {
  // Qt has already given the page its new size when this event arrives, so Fill can read it. The
  // event is then passed on for the page's own handling.
  if (watched == &page_ && event->type() == QEvent::Resize) Fill();
  return QObject::eventFilter(watched, event);
}

}  // namespace ordax
