#include "ui/window_dialogs.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

namespace ordax {

namespace {

QString Q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString Title() {
  return QStringLiteral("ORDAX");
}

}  // namespace

void QtWindowDialogs::ShowError(std::string_view text) {
  QMessageBox::critical(parent_, Title(), Q(text));
}

void QtWindowDialogs::ShowNotice(const std::string& text) {
  QMessageBox box(QMessageBox::Question, Title(), Q(text), QMessageBox::Ok, parent_);
  box.exec();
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
  return QMessageBox::question(parent_, Title(), Q(question),
                               QMessageBox::Yes | QMessageBox::Cancel,
                               QMessageBox::Cancel) == QMessageBox::Yes;
}

void QtWindowDialogs::OpenUrl(const std::string& url) {
  if (!IsWebLink(url)) return;
  QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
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
