// The window's messages are answered by a finger: on every screen they grow
// with the layout as the keypad dialogs do, their buttons never smaller than
// a key of the keypad.
#include "ui/message_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QThread>
#include <QTimer>
#include <functional>
#include <vector>

#include "ui/keypad_panel.h"
#include "window_fixture.h"

namespace ordax::test {
namespace {

class MessageBoxTest : public WindowFixture {
 protected:
  struct Seen {
    double Scale = 0;
    QSize Box;
    std::vector<QSize> Buttons;
    int TextPixels = 0;
  };
  // What the box that `open` shows looks like; answered with its first button.
  Seen Look(const std::function<void()>& open) {
    Seen seen;
    QTimer poll;
    poll.setInterval(10);
    // Answered in the box's own event loop: one answered while it shows
    // would wait for ever.
    const int level = QThread::currentThread()->loopLevel();
    poll.callOnTimeout([&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || QThread::currentThread()->loopLevel() <= level) return;
      poll.stop();
      seen.Box = box->size();
      for (QAbstractButton* b : box->buttons()) seen.Buttons.push_back(b->size());
      if (auto* text = box->findChild<QLabel*>("qt_msgbox_label")) {
        seen.TextPixels = text->font().pixelSize();
      }
      box->buttons().first()->click();
    });
    poll.start();
    open();
    return seen;
  }
};

TEST_F(MessageBoxTest, MessagesScaleWithTheLayoutAndTheirButtonsAreAtLeastAKey) {
  QtWindowDialogs dialogs(window_.get());
  window_->show();
  const std::vector<std::function<void()>> messages = {
      [&] { dialogs.AskYesCancel("本当に終了しますか?"); },
      [&] { dialogs.AskYesCancel("データをクリアしますか?"); },
      [&] {
        dialogs.ShowNotice(
            "GPSとの接続に失敗しました。\nGPSの電源、USBケーブル接続を確認してください。");
      },
      [&] { dialogs.ShowNotice("ORDAX transceiver を終了してください"); },
      [&] { dialogs.ShowError("cannot write ORDAXcarDat.txt"); },
  };
  for (std::size_t m = 0; m < messages.size(); ++m) {
    int lastHeight = 0;
    for (const QSize screen : {QSize(800, 480), QSize(1024, 600), QSize(1920, 1080)}) {
      SCOPED_TRACE(::testing::Message()
                   << "message " << m << " at " << screen.width() << "x" << screen.height());
      window_->resize(screen);
      const double scale = window_->Scale();
      const Seen seen = Look(messages[m]);
      ASSERT_FALSE(seen.Buttons.empty());
      const int key = static_cast<int>(KeypadPanel::kButtonSize * scale);
      for (const QSize b : seen.Buttons) {
        EXPECT_GE(b.width(), key);
        EXPECT_GE(b.height(), key);
      }
      EXPECT_NEAR(seen.TextPixels, MessageBox::kTextFont * scale, 1.0);
      // The box grows with the screen, as the layout does.
      EXPECT_GT(seen.Box.height(), lastHeight);
      lastHeight = seen.Box.height();
    }
  }
}

}  // namespace
}  // namespace ordax::test
