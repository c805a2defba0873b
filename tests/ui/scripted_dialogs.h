#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "ui/window_dialogs.h"

namespace ordax::test {

// The window's dialogs with answers set by the test and a record of what was
// asked, so no dialog ever blocks a test.
class ScriptedDialogs final : public WindowDialogs {
 public:
  void ShowError(std::string_view text) override { errors.emplace_back(text); }
  void ShowNotice(const std::string& text) override { notices.push_back(text); }
  std::optional<std::string> ChooseFolder() override { return folder; }
  std::optional<std::string> ChooseSaveFile(const std::string& in, const std::string& name,
                                            std::string_view) override {
    saveFolders.push_back(in);
    saveNames.push_back(name);
    return saveFile;
  }
  bool AskYesCancel(std::string_view question) override {
    questions.emplace_back(question);
    return yes;
  }
  void OpenUrl(const std::string& url) override { opened.push_back(url); }

  std::optional<std::string> folder;
  std::optional<std::string> saveFile;
  bool yes = false;
  std::vector<std::string> errors, notices, questions, saveFolders, saveNames, opened;
};

}  // namespace ordax::test
