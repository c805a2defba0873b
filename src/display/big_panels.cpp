/*
 * Fills the large-type page by copying caption and colour from panels that other writers have
 * filled, so it formats no figure itself. The constructor adds the page's own controls and looks
 * up the source panels by name once; Write and FollowMark then work on the stored ids. Because the
 * view itself is the source, Write has to come after the writers of those panels in a tick.
 */
#include "display/big_panels.h"

namespace ordax {

namespace {

ViewSet::Id Existing(const ViewSet& view, std::string_view name) {
  return view.Find(name).value();
}

}  // namespace

// Members are initialised in the order they are declared, so time_ is the first control added, as
// FirstControl needs.
BigPanels::BigPanels(ViewSet& view)
    : view_(view),
      time_(view.Add("PanelBigTime", Design("0:00:00.0 ", kLightAqua))),
      timeHead_(view.Add("LabelBigTimeHead", Design("StageTime"))),
      from_(view.Add("PanelBigFromSta", Design("0.00 ", kSilver))),
      fromHead_(view.Add("LabelBigFromHead", Design("FromSta"))),
      to_(view.Add("PanelBigToFin", Design("0.00 ", kYellow))),
      toHead_(view.Add("LabelBigToHead", Design("ToFin"))),
      spd_(view.Add("PanelBigSpd", Design("0.0 ", kSilver))),
      mark_(view.Add("SpeedButtonBigMark", Design("Mark"))),
      ssTm_(Existing(view, "PanelSStm")),
      toTcTm_(Existing(view, "PanelToTcTm")),
      ssTrip_(Existing(view, "PanelSStrip")),
      distToFin_(Existing(view, "PanelDistToFin")),
      tcTrip_(Existing(view, "PanelTcTrip")),
      distToTc_(Existing(view, "PanelDistToTc")),
      curSpd_(Existing(view, "PanelCurSpd")),
      greyMark_(Existing(view, "SpeedButtonMark")) {}

void BigPanels::Copy(ViewSet::Id to, ViewSet::Id from) {
  view_.SetCaption(to, view_[from].Caption);
  view_.SetColor(to, view_[from].Color);
}

void BigPanels::Write(const RallyData& s) {
  const bool liaison = s.SsPhase == kSsLiaison;
  view_.SetCaption(timeHead_, liaison ? "ToTC" : "StageTime");
  view_.SetCaption(fromHead_, "FromSta");
  view_.SetCaption(toHead_, liaison ? "ToTC" : "ToFin");
  Copy(time_, liaison ? toTcTm_ : ssTm_);
  Copy(from_, liaison ? tcTrip_ : ssTrip_);
  Copy(to_, liaison ? distToTc_ : distToFin_);
  Copy(spd_, curSpd_);
}

void BigPanels::FollowMark() {
  view_.SetVisible(mark_, view_[greyMark_].Visible);
}

}  // namespace ordax
