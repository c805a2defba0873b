#pragma once

#include <string>

#include "platform/prompts.h"

class QWidget;

namespace ordax {

// Everything the window asks or tells the user, and the link opener, in one
// place: Qt's dialogs in the car, scripted answers in the tests.
class WindowDialogs : public MessageSink,
                      public FolderChooser,
                      public SaveFileChooser,
                      public Confirmation,
                      public UrlOpener {
 public:
  // A notice with a confirmation icon and a single OK button.
  virtual void ShowNotice(const std::string& text) = 0;
};

// QMessageBox, QFileDialog and QDesktopServices, over `parent`.
class QtWindowDialogs final : public WindowDialogs {
 public:
  explicit QtWindowDialogs(QWidget* parent) : parent_(parent) {}
  // The window the dialogs open over, once there is one.
  void SetParent(QWidget* parent) { parent_ = parent; }

  void ShowError(std::string_view text) override;
  void ShowNotice(const std::string& text) override;
  std::optional<std::string> ChooseFolder() override;
  std::optional<std::string> ChooseSaveFile(const std::string& folder, const std::string& name,
                                            std::string_view filter) override;
  bool AskYesCancel(std::string_view question) override;
  // Only http:// and https:// links reach the system; nothing runs a shell.
  void OpenUrl(const std::string& url) override;

 private:
  QWidget* parent_;
};

// "CSVファイル|*.csv" as a Qt file dialog filter: "CSVファイル (*.csv)".
std::string QtFileFilter(std::string_view filter);

// Whether `url` is a link the system may be asked to open.
bool IsWebLink(const std::string& url);

}  // namespace ordax
