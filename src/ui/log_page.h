#pragma once

#include <QObject>
#include <string>
#include <vector>

#include "display/window_switches.h"
#include "platform/prompts.h"
#include "ui/design_layout.h"

class QPlainTextEdit;
class QLineEdit;

namespace ordax {

class TripSession;

// The Log page (TabSheetLog) once built: MemoLog, the editable copy of the
// event log, with the link strip above it, both stretched to the page.
class LogPage final : public QObject, public LogMemo {
 public:
  LogPage(QWidget& page, const DesignLayout& layout);

  // LogMemo: MemoLog's lines.
  std::vector<std::string> MemoLines() const override;
  void SetMemoLines(const std::vector<std::string>& lines) override;

  // ButtonURL: the map link of the line with the caret, shown in EditURL and
  // opened.
  void ButtonURLClick(TripSession& session, UrlOpener& opener);
  // Strip and memo to the page's size at the layout's scale.
  void Fill();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget& page_;
  const DesignLayout& layout_;
  QWidget* strip_;
  QPlainTextEdit* memo_;
  QLineEdit* url_;
};

}  // namespace ordax
