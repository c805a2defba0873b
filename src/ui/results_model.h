#pragma once

#include <QAbstractTableModel>
#include <array>
#include <string>

#include "results/results_table.h"

namespace ordax {

// StringGridSs's view of the results table: row 0 of the table is the fixed
// heading row, rows 1 to 50 the model's rows. It shows a copy, so the grid never
// reads the table while the window changes it; Sync brings the copy up to date
// and tells the grid only of the cells that changed.
class ResultsModel final : public QAbstractTableModel {
 public:
  explicit ResultsModel(const ResultsTable& table, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // Compares the table with the copy; true when something changed.
  bool Sync();

 private:
  using Cells = std::array<std::array<std::string, ResultsTable::kColumns>, ResultsTable::kRows>;
  const ResultsTable& table_;
  Cells shown_;
};

// Design widths of the seven columns and the height of a row, in pixels.
constexpr std::array<int, ResultsTable::kColumns> kResultsColumnWidths = {50, 103, 123, 78,
                                                                          71, 71,  252};
constexpr int kResultsRowHeight = 30;

}  // namespace ordax
