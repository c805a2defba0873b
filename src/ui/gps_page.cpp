// The GPS page (TabSheetGps): the receiver's open/close button and raw-sentence
// list, the simulation switch, the hidden port, baud and MTK settings, the CSV
// switch and the data folder strip.
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "ui/control_builder.h"
#include "ui/panel_label.h"
#include "ui/window_pages.h"

namespace ordax {

void BuildGpsPage(ControlBuilder& b) {
  QWidget* page = b.Parent();
  b.Button("ButtonGps", {8, 8, 120, 49}, "open");

  auto* simulate = new QCheckBox("Simulate", page);
  simulate->setFont(DesignFont(FontFace::Tahoma, 24));
  simulate->setFocusPolicy(Qt::NoFocus);
  b.Place(simulate, "CheckBoxTest", {150, 14, 200, 36}, 24);

  // Kept for the settings file; the user does not see them.
  auto* port = new QLineEdit("1", page);
  port->setFont(DesignFont(FontFace::Tahoma, 24));
  b.Place(port, "EditPort", {400, 14, 60, 36}, 24)->hide();
  auto* bps = new QLineEdit("115200", page);
  bps->setFont(DesignFont(FontFace::Tahoma, 24));
  b.Place(bps, "EditBps", {470, 14, 120, 36}, 24)->hide();
  auto* mtk = new QCheckBox("MTK", page);
  mtk->setFont(DesignFont(FontFace::Tahoma, 24));
  mtk->setChecked(true);
  b.Place(mtk, "CheckBoxMTK", {600, 14, 120, 36}, 24)->hide();

  // How far the search for the receiver is, and what it found.
  b.Label("LabelGpsSearch", {360, 14, 560, 36}, "", 19);

  // The CSV switch: captionless, no bevel while off.
  b.Label("Panel1DbgCsv", {930, 14, 25, 25}, "", 12);

  b.Label("Label25", {7, 66, 55, 36}, "path", 24);
  PanelLabel* path = b.Label("PanelDataPath", {64, 64, 833, 41}, "", 24);
  path->setFont(DesignFont(FontFace::Meiryo, 24));
  path->SetBevel(Bevel::Lowered);
  path->setIndent(4);
  b.Button("ButtonDataPath", {906, 62, 49, 41}, "..");

  auto* list = new QListWidget(page);
  list->setFont(DesignFont(FontFace::Tahoma, 19));
  list->setFocusPolicy(Qt::NoFocus);
  list->setSelectionMode(QAbstractItemView::NoSelection);
  list->setUniformItemSizes(true);
  b.Place(list, "ListBoxGpsText", {8, 114, 947, 300}, 19);
}

}  // namespace ordax
