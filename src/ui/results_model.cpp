/*
 * Serves a grid from private strings that the constructor fills from the table. data and
 * headerData read only those strings, and Sync is the one later writer, signalling as it goes. The
 * table is held by reference, so it has to outlive the model.
 */
#include "ui/results_model.h"

namespace ordax {

ResultsModel::ResultsModel(const ResultsTable& table, QObject* parent)
    : QAbstractTableModel(parent), table_(table) {
  for (int r = 0; r < ResultsTable::kRows; ++r) {
    for (int c = 0; c < ResultsTable::kColumns; ++c) shown_[r][c] = table_.Cell(c, r);
  }
}

int ResultsModel::rowCount(const QModelIndex& parent) const {
  // One less than the table, because headerData serves its row 0. A valid parent gives 0: cells of
  // a flat table have no children.
  return parent.isValid() ? 0 : ResultsTable::kRows - 1;
}

int ResultsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ResultsTable::kColumns;
}

QVariant ResultsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || role != Qt::DisplayRole) return {};
  return QString::fromStdString(shown_[index.row() + 1][index.column()]);
}

QVariant ResultsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= ResultsTable::kColumns) {
    return {};
  }
  if (role == Qt::DisplayRole) return QString::fromStdString(shown_[0][section]);
  if (role == Qt::TextAlignmentRole) return int(Qt::AlignLeft | Qt::AlignVCenter);
  return {};
}

bool ResultsModel::Sync() {
  bool changed = false;
  bool headings = false;
  for (int r = 0; r < ResultsTable::kRows; ++r) {
    for (int c = 0; c < ResultsTable::kColumns; ++c) {
      const std::string& now = table_.Cell(c, r);
      if (shown_[r][c] == now) continue;
      // Stored before the signal: a view may call data() from inside dataChanged and must get the
      // new text.
      shown_[r][c] = now;
      changed = true;
      if (r == 0) {
        headings = true;
      } else {
        // Undoes the + 1 in data(): table row 5 is model row 4.
        const QModelIndex at = index(r - 1, c);
        emit dataChanged(at, at, {Qt::DisplayRole});
      }
    }
  }
  if (headings) emit headerDataChanged(Qt::Horizontal, 0, ResultsTable::kColumns - 1);
  return changed;
}

}  // namespace ordax
