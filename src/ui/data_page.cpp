// The Data page (TabSheetData): the stage results grid with its two buttons on
// the right.
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

#include "ui/control_builder.h"
#include "ui/window_pages.h"

namespace ordax {

// The grid is for showing results and picking a single cell; it gets no model here.
void BuildDataPage(ControlBuilder& b) {
  auto* grid = new QTableView(b.Parent());
  grid->setFont(DesignFont(FontFace::Tahoma, 24));
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setSelectionBehavior(QAbstractItemView::SelectItems);
  // Without a sideways bar the columns have to fit the grid's width, less the vertical bar that is
  // always shown.
  grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  grid->verticalHeader()->hide();
  grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Still governs the row heights, although the header is hidden.
  grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid->horizontalHeader()->setHighlightSections(false);
  // The grid ends at 8 + 772 = 780, clear of the buttons at 800.
  b.Place(grid, "StringGridSs", {8, 8, 772, 450}, 24);

  b.Button("ButtonSsDatClr", {800, 8, 100, 49}, "Clr");
  b.Button("ButtonSsDatSave", {800, 70, 100, 49}, "Save");
}

}  // namespace ordax
