// The companion's window looked up on a real X server: by WM_NAME or
// _NET_WM_NAME, among the root's children or in the window manager's client
// list when there is one; and the close of the window refused while it is up.
#include "app/x11_windows.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <memory>

#include "app/car_shell.h"
#include "app/feed_control.h"
#include "e2e/private_display.h"
#include "support/scratch_folder.h"
#include "ui/window_dialogs.h"
#include "x11_client.h"

namespace ordax::test {
namespace {

constexpr const char* kCaption = CarShell::kCompanionCaption;

class TopLevelWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TestDisplay()) GTEST_SKIP() << "no private X server";
    client_ = std::make_unique<X11Client>(TestDisplay()->Name());
    ASSERT_TRUE(client_->Connected());
  }
  bool Exists(const char* caption = kCaption) {
    return X11TopLevelWindowExists(client_->Connection(), client_->Root(), caption);
  }
  std::unique_ptr<X11Client> client_;
};

TEST_F(TopLevelWindowTest, EitherNameMatchesTheWholeCaption) {
  struct Case {
    const char* wmName;
    const char* netWmName;
    bool found;
  };
  const Case cases[] = {
      {kCaption, nullptr, true},
      {nullptr, kCaption, true},
      {"ORDAX trans", kCaption, true},
      {"ORDAX transceiver 2", nullptr, false},
      {"ORDAX", "ORDAX transceive", false},
      {"ordax transceiver", nullptr, false},
      {nullptr, nullptr, false},
  };
  EXPECT_FALSE(Exists());
  for (const Case& c : cases) {
    const xcb_window_t w = client_->Window(c.wmName, c.netWmName);
    // Unmapped or mapped, it is there.
    EXPECT_EQ(Exists(), c.found) << (c.wmName ? c.wmName : "-") << " / "
                                 << (c.netWmName ? c.netWmName : "-");
    client_->Map(w);
    EXPECT_EQ(Exists(), c.found);
    client_->Destroy(w);
    EXPECT_FALSE(Exists());
  }
}

TEST_F(TopLevelWindowTest, AWindowManagersClientListIsWhatIsSearched) {
  const xcb_window_t companion = client_->Window(kCaption, kCaption);
  const xcb_window_t other = client_->Window("xterm", nullptr);
  client_->SetClientList({other});
  EXPECT_FALSE(Exists());
  client_->SetClientList({other, companion});
  EXPECT_TRUE(Exists());
  // A window that went away but is still listed is no error.
  client_->Destroy(other);
  EXPECT_TRUE(Exists());
  client_->SetClientList({});
  EXPECT_TRUE(Exists());
}

// The companion's window as Qt makes it; the shell looks it up on the
// application's own connection.
class CountingDialogs final : public WindowDialogs {
 public:
  void ShowError(std::string_view) override {}
  void ShowNotice(const std::string& text) override { notices.push_back(text); }
  std::optional<std::string> ChooseFolder() override { return std::nullopt; }
  std::optional<std::string> ChooseSaveFile(const std::string&, const std::string&,
                                            std::string_view) override {
    return std::nullopt;
  }
  bool AskYesCancel(std::string_view question) override {
    questions.emplace_back(question);
    return false;
  }
  void OpenUrl(const std::string&) override {}
  std::vector<std::string> notices, questions;
};

TEST(CompanionWindowTest, TheWindowDoesNotCloseWhileTheCompanionsQtWindowIsUp) {
  if (!TestDisplay()) GTEST_SKIP() << "no private X server";
  ScratchFolder dir;
  ManualClock clock(EncodeDateTime({2024, 5, 18, 9, 0, 0, 0}), -540);
  CountingDialogs dialogs;
  NoFeed feed;
  CarShell shell(clock, dialogs, feed, [] { return TopLevelWindowExists(kCaption); });
  FormMain& window =
      shell.FormCreate(dir.Path(), "https://maps.example", {}, PortScan{{}, {}, {}, {}});
  window.show();

  auto companion = std::make_unique<QWidget>();
  companion->setWindowTitle(kCaption);
  companion->show();
  for (int k = 0; k < 2; ++k) EXPECT_FALSE(window.close());
  EXPECT_EQ(dialogs.notices, std::vector<std::string>(2, CarShell::kCompanionOpen));
  EXPECT_TRUE(dialogs.questions.empty());

  companion.reset();
  EXPECT_FALSE(window.close());  // the question, answered Cancel
  EXPECT_EQ(dialogs.notices.size(), 2u);
  EXPECT_EQ(dialogs.questions.size(), 1u);
}

}  // namespace
}  // namespace ordax::test
