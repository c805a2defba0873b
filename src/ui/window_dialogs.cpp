#include "ui/window_dialogs.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QUrl>

#include "ui/message_box.h"

namespace ordax {

namespace {

QString Q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

void QtWindowDialogs::ShowError(std::string_view text) {
  MessageBox::Ask(parent_, QMessageBox::Critical, text, QMessageBox::Ok);
}

void QtWindowDialogs::ShowNotice(const std::string& text) {
  MessageBox::Ask(parent_, QMessageBox::Question, text, QMessageBox::Ok);
}

std::optional<std::string> QtWindowDialogs::ChooseFolder() {
  const QString folder = QFileDialog::getExistingDirectory(parent_);
  if (folder.isEmpty()) return std::nullopt;
  return folder.toStdString();
}

std::optional<std::string> QtWindowDialogs::ChooseSaveFile(const std::string& folder,
                                                           const std::string& name,
                                                           std::string_view filter) {
  // The name is filled in, so OK stores it without a keyboard; the dialog puts
  // ".csv" on a name typed without it and asks before it replaces a file.
  QFileDialog dialog(parent_, QString(), Q(folder), Q(QtFileFilter(filter)));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(QStringLiteral("csv"));
  dialog.selectFile(Q(name));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  const QString file = dialog.selectedFiles().constFirst();
  if (file.isEmpty()) return std::nullopt;
  return file.toStdString();
}

bool QtWindowDialogs::AskYesCancel(std::string_view question) {
  return MessageBox::Ask(parent_, QMessageBox::Question, question,
                         QMessageBox::Yes | QMessageBox::Cancel,
                         QMessageBox::Cancel) == QMessageBox::Yes;
}

void QtWindowDialogs::OpenUrl(const std::string& url) {
  if (!IsWebLink(url)) return;
  // Without xdg-open (or a browser Qt knows) nothing opens: said, not only on
  // stderr, where nobody in a car reads it.
  if (!QDesktopServices::openUrl(QUrl(QString::fromStdString(url)))) {
    ShowError(std::string(kNoLinkOpenerText) + "\n" + url);
  }
}

std::string QtFileFilter(std::string_view filter) {
  const std::size_t bar = filter.find('|');
  if (bar == std::string_view::npos) return std::string(filter);
  return std::string(filter.substr(0, bar)) + " (" + std::string(filter.substr(bar + 1)) + ")";
}

bool IsWebLink(const std::string& url) {
  // Tolerant: the label of a map link goes in unescaped, blanks included.
  const QUrl parsed(QString::fromStdString(url), QUrl::TolerantMode);
  const QString scheme = parsed.scheme().toLower();
  return parsed.isValid() && (scheme == u"http" || scheme == u"https") && !parsed.host().isEmpty();
}

}  // namespace ordax
