#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ordax {

// The user-facing edge of the system: the messages, questions and choosers the
// logic needs, and the link opener, as interfaces only, so that everything below
// the window runs without one. The window implements them with Qt's dialogs;
// tests and the replay with scripted answers.

class MessageSink {
 public:
  virtual ~MessageSink() = default;
  // A file error for the user, with the system's text.
  virtual void ShowError(std::string_view text) = 0;
};

class FolderChooser {
 public:
  virtual ~FolderChooser() = default;
  // The chosen folder, or nothing when the user cancels.
  virtual std::optional<std::string> ChooseFolder() = 0;
};

class SaveFileChooser {
 public:
  virtual ~SaveFileChooser() = default;
  // Opens in `folder` with `name` proposed, the filter "CSVファイル|*.csv" and
  // a question before an existing file is overwritten; nothing when cancelled.
  virtual std::optional<std::string> ChooseSaveFile(const std::string& folder,
                                                    const std::string& name,
                                                    std::string_view filter) = 0;
};

class Confirmation {
 public:
  virtual ~Confirmation() = default;
  // Asks with Yes and Cancel; true only for Yes.
  virtual bool AskYesCancel(std::string_view question) = 0;
};

// What the window says when no program takes a link ("Pos", the Log page's
// link button), in the words of the README's Permissions section.
inline constexpr const char* kNoLinkOpenerText =
    "No browser opened the map link: install xdg-utils (sudo apt install xdg-utils)";

// Hands a link to the system's default handler (QDesktopServices in the window).
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  virtual void OpenUrl(const std::string& url) = 0;
};

}  // namespace ordax
