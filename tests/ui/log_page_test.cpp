// The Log page: entering it fills the memo from the event log; leaving it hands
// the user's edits back unless entries were added meanwhile; the link buttons.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>

#include "window_fixture.h"

namespace ordax::test {
namespace {

// Each test changes pages with SelectPage, because entering and leaving the page is what moves
// text between the event log and the memo.
class LogPageTest : public WindowFixture {
 protected:
  QPlainTextEdit* Memo() const { return Find<QPlainTextEdit>("MemoLog"); }
  // insertPlainText writes at the caret, so the caret goes to the end first; otherwise the text
  // could land inside the logged lines.
  void Type(const QString& text) {
    Memo()->moveCursor(QTextCursor::End);
    Memo()->insertPlainText(text);
  }
};

TEST_F(LogPageTest, EnteringFillsTheMemoAndLeavingTakesTheEditsOver) {
  // The empty last text adds no line, so the event fills three lines and has no link.
  session_->Log().LogEvent("<<TC>>", "10:23 + 01:05 = 11:28", "52.00km (48.0km/h)", "", 0, 0);
  SelectPage(kPageLog);
  EXPECT_EQ(Memo()->toPlainText(), "<<TC>>\n10:23 + 01:05 = 11:28\n52.00km (48.0km/h)");

  Type("\nbrakes fade");
  SelectPage(kPageStg);
  const std::vector<std::string> kept = {"<<TC>>", "10:23 + 01:05 = 11:28", "52.00km (48.0km/h)",
                                         "brakes fade"};
  // The typed newline makes the edit a fourth log line of its own.
  EXPECT_EQ(session_->Log().Lines(), kept);
}

TEST_F(LogPageTest, AnEventLoggedWhileThePageIsOpenWinsOverTheEdits) {
  session_->Log().LogEvent("<<TC>>", "10:23", "", "", 0, 0);
  SelectPage(kPageLog);
  Type(" typed");
  // Two lines arrive while the page shows; the memo does not follow them.
  session_->Log().LogEvent("<<MARK>>", "10:30", "", "", 0, 0);
  EXPECT_EQ(Memo()->toPlainText(), "<<TC>>\n10:23 typed");
  SelectPage(kPageData);
  // The newer event stands above the older one, with its own lines still in order. " typed" is
  // gone because the log changed during the visit.
  const std::vector<std::string> log = {"<<MARK>>", "10:30", "<<TC>>", "10:23"};
  EXPECT_EQ(session_->Log().Lines(), log);
  // The next visit shows the whole log.
  SelectPage(kPageLog);
  EXPECT_EQ(Memo()->toPlainText(), "<<MARK>>\n10:30\n<<TC>>\n10:23");
}

TEST_F(LogPageTest, ButtonUrlOpensTheLinkUnderTheCaretOnlyWhenItIsOne) {
  session_->Log().LogEvent("<<MARK>>", "10:30", "", "MARK", 35.5, 137.25);
  SelectPage(kPageLog);
  // Block 0 is the title line, so the click opens nothing and leaves EditURL empty.
  QTextCursor caret(Memo()->document()->findBlockByNumber(0));
  Memo()->setTextCursor(caret);
  Click("ButtonURL");
  EXPECT_TRUE(dialogs_.opened.empty());
  EXPECT_EQ(Find<QLineEdit>("EditURL")->text(), "");

  // Block 2 is the link line, after the title and the time. The caret stands five characters in,
  // so the link must be found from inside it.
  caret = QTextCursor(Memo()->document()->findBlockByNumber(2));
  caret.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 5);
  Memo()->setTextCursor(caret);
  Click("ButtonURL");
  const std::string link = "https://maps.example/maps?q=35.5000000,137.2500000+(MARK)&hl=ja";
  ASSERT_EQ(dialogs_.opened, std::vector<std::string>{link});
  EXPECT_EQ(Find<QLineEdit>("EditURL")->text().toStdString(), link);
}

TEST(WebLinkTest, OnlyHttpAndHttpsLinksWithAHostGoToTheSystem) {
  EXPECT_TRUE(IsWebLink("https://maps.example/maps?q=35.5,137.2+(SS SAT)&hl=ja"));
  EXPECT_TRUE(IsWebLink("http://maps.example/"));
  EXPECT_FALSE(IsWebLink("httpx://maps.example/"));
  // With a single slash the rest is a path and there is no host.
  EXPECT_FALSE(IsWebLink("http:/etc/passwd"));
  EXPECT_FALSE(IsWebLink("file:///etc/passwd"));
  EXPECT_FALSE(IsWebLink("javascript:alert(1)"));
  EXPECT_FALSE(IsWebLink(""));
}

}  // namespace
}  // namespace ordax::test
