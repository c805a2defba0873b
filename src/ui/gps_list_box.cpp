#include "ui/gps_list_box.h"

#include <QListWidget>

namespace ordax {

GpsListBox::GpsListBox(QListWidget& list) : list_(list) {
  for (int k = 0; k < kRows; ++k) list_.addItem(QString());
}

void GpsListBox::Show(const std::vector<std::string>& newestFirst, bool all) {
  if (newestFirst.empty() && !all) return;
  const int n = static_cast<int>(newestFirst.size());
  if (all || n >= kRows) {
    for (int k = 0; k < kRows; ++k) {
      const QString text =
          k < n ? QString::fromStdString(newestFirst[static_cast<std::size_t>(k)]) : QString();
      QListWidgetItem* item = list_.item(k);
      if (item->text() != text) item->setText(text);
    }
  } else {
    for (int k = n - 1; k >= 0; --k) {
      delete list_.takeItem(list_.count() - 1);
      list_.insertItem(0, QString::fromStdString(newestFirst[static_cast<std::size_t>(k)]));
    }
  }
  list_.scrollToTop();
}

std::vector<std::string> GpsListBox::Rows() const {
  std::vector<std::string> rows;
  for (int k = 0; k < list_.count(); ++k) rows.push_back(list_.item(k)->text().toStdString());
  return rows;
}

}  // namespace ordax
