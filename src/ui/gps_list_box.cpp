#include "ui/gps_list_box.h"

#include <QAbstractItemView>
#include <QListWidget>
#include <QPaintEngine>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace ordax {

void KeptRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
  // The picture must come out as the direct painting would: on an image of the
  // same format, filled as the view fills the rows beneath, with nothing but a
  // move by whole pixels between them.
  // The widget's painter paints into the window's backing store.
  const QPaintEngine* engine = painter->paintEngine();
  const QPaintDevice* device = engine != nullptr ? engine->paintDevice() : nullptr;
  const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
  const QTransform& t = painter->deviceTransform();
  if (device == nullptr || device->devType() != QInternal::Image || view == nullptr ||
      !view->viewport()->autoFillBackground() || t.type() > QTransform::TxTranslate ||
      t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy()) || painter->opacity() != 1.0) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  const QString text = index.data(Qt::DisplayRole).toString();
  const QSize size = option.rect.size();
  const int state = static_cast<int>(option.state);
  const QImage& target = *static_cast<const QImage*>(device);
  const qreal ratio = target.devicePixelRatio();
  auto found = std::find_if(kept_.begin(), kept_.end(), [&](const Kept& k) {
    return k.Text == text && k.Size == size && k.State == state &&
           k.Picture.format() == target.format() && k.Picture.devicePixelRatio() == ratio;
  });
  if (found == kept_.end()) {
    if (kept_.size() < kKept) {
      found = kept_.emplace(kept_.end());
    } else {
      found = std::min_element(kept_.begin(), kept_.end(),
                               [](const Kept& a, const Kept& b) { return a.Used < b.Used; });
    }
    *found = Kept{text, size, state, QImage((QSizeF(size) * ratio).toSize(), target.format()), 0};
    found->Picture.setDevicePixelRatio(ratio);
    found->Picture.fill(view->viewport()->palette().color(view->viewport()->backgroundRole()));
    QPainter row(&found->Picture);
    row.setRenderHints(painter->renderHints());
    QStyleOptionViewItem at(option);
    at.rect.moveTo(0, 0);
    QStyledItemDelegate::paint(&row, at, index);
    ++rendered_;
  }
  found->Used = ++uses_;
  painter->drawImage(option.rect.topLeft(), found->Picture);
}

GpsListBox::GpsListBox(QListWidget& list) : list_(list) {
  list_.setItemDelegate(new KeptRowDelegate(&list_));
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
