/*
 * Carries the properties of a view to Qt widgets, writing only differences. Apply collects the
 * changed ids, Bind adds controls not met before, and ApplyControlView compares each view with its
 * entry in shown_ and brings widget and entry up to date. widgets_ and shown_ run in parallel,
 * indexed by view id, so Bind has to come before either is indexed. SetNight takes the same path
 * after making the remembered colours differ.
 */
#include "ui/view_applier.h"

#include <QAbstractButton>
#include <QLabel>
#include <QSignalBlocker>

#include "ui/design_style.h"
#include "ui/night_colours.h"
#include "ui/panel_label.h"

namespace ordax {

namespace {

// Packs red highest and drops alpha: 255, 128, 0 becomes 0xFF8000.
Rgb ToRgb(const QColor& c) {
  return (static_cast<Rgb>(c.red()) << 16) | (static_cast<Rgb>(c.green()) << 8) |
         static_cast<Rgb>(c.blue());
}

QPalette::ColorRole TextRole(const QWidget& w) {
  return qobject_cast<const QAbstractButton*>(&w) ? QPalette::ButtonText : QPalette::WindowText;
}

QPalette::ColorRole FaceRole(const QWidget& w) {
  return qobject_cast<const QAbstractButton*>(&w) ? QPalette::Button : QPalette::Window;
}

}  // namespace

ControlView ViewOfWidget(const QWidget& widget) {
  ControlView v;
  if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
    v.Caption = label->text().toStdString();
  } else if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
    v.Caption = button->text().toStdString();
    v.Down = button->isChecked() || button->isDown();
  }
  v.Color = ToRgb(widget.palette().color(TextRole(widget)));
  // A face colour counts only if the widget fills its background; otherwise the field keeps its
  // default.
  if (widget.autoFillBackground()) v.Background = ToRgb(widget.palette().color(FaceRole(widget)));
  // isHidden, not isVisible: a control on a page not yet on screen is invisible without having
  // been hidden itself.
  v.Visible = !widget.isHidden();
  v.Enabled = widget.isEnabled();
  if (const auto* panel = qobject_cast<const PanelLabel*>(&widget))
    v.BevelOuter = panel->BevelOuter();
  return v;
}

void ApplyControlView(QWidget& widget, const ControlView& view, ControlView& shown, bool night) {
  if (view.Caption != shown.Caption) {
    const QString text = QString::fromStdString(view.Caption);
    if (auto* label = qobject_cast<QLabel*>(&widget)) {
      label->setText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(&widget)) {
      button->setText(text);
    }
    shown.Caption = view.Caption;
  }
  if (view.Color != shown.Color || view.Background != shown.Background) {
    QPalette p = widget.palette();
    p.setColor(TextRole(widget), ToQColor(night ? NightForeground(view.Color) : view.Color));
    // A view without a background leaves the face colour and the fill as they are.
    if (view.Background) {
      p.setColor(FaceRole(widget),
                 ToQColor(night ? NightBackground(*view.Background) : *view.Background));
      widget.setAutoFillBackground(true);
    }
    widget.setPalette(p);
    // The view's own colour is remembered, not its night shade, so comparisons work the same by
    // day and night.
    shown.Color = view.Color;
    shown.Background = view.Background;
  }
  if (view.BevelOuter != shown.BevelOuter) {
    if (auto* panel = qobject_cast<PanelLabel*>(&widget)) panel->SetBevel(view.BevelOuter);
    shown.BevelOuter = view.BevelOuter;
  }
  if (view.Down != shown.Down) {
    // Before the button is set: its toggle is checked against what it is given.
    shown.Down = view.Down;
    if (auto* button = qobject_cast<QAbstractButton*>(&widget)) {
      // setChecked emits toggled when the state changes, which the handler from Bind then checks;
      // setDown only draws the button pressed.
      if (button->isCheckable()) {
        button->setChecked(view.Down);
      } else {
        button->setDown(view.Down);
      }
    }
  }
  if (view.Enabled != shown.Enabled) {
    widget.setEnabled(view.Enabled);
    shown.Enabled = view.Enabled;
  }
  if (view.Visible != shown.Visible) {
    widget.setVisible(view.Visible);
    shown.Visible = view.Visible;
  }
}

ViewBinding::ViewBinding(QWidget& root, ViewSet& view) : QObject(&root), root_(root), view_(view) {}

void ViewBinding::Bind() {
  // Controls the view gained since the last time: their widgets, found once,
  // and what each was built showing, to compare later writes with.
  for (std::size_t id = widgets_.size(); id < view_.Size(); ++id) {
    const QString name = QString::fromStdString(view_.Name(static_cast<ViewSet::Id>(id)));
    QWidget* w = root_.findChild<QWidget*>(name);
#ifndef NDEBUG
    if (w == nullptr) qFatal("ViewBinding: no widget named %s", qPrintable(name));
#endif
    // Stored even when null to keep index and id equal; Apply and SetNight skip such entries.
    widgets_.push_back(w);
    shown_.push_back(w ? ViewOfWidget(*w) : ControlView{});
    auto* button = qobject_cast<QAbstractButton*>(w);
    if (button == nullptr || !button->isCheckable()) continue;
    // Captures the id, not a reference into shown_, since a later push_back may move the elements.
    connect(button, &QAbstractButton::toggled, this, [this, button, id](bool checked) {
      const bool down = shown_[id].Down;
      if (checked == down) return;
      // Keeps the correction from emitting toggled a second time.
      const QSignalBlocker quiet(button);
      button->setChecked(down);
    });
  }
}

void ViewBinding::Apply(bool all) {
  // Taken even with `all`, which discards the list, so these changes do not wait for the next
  // call.
  std::vector<ViewSet::Id> ids = view_.TakeChanged();
  Bind();
  if (all) {
    ids.clear();
    for (std::size_t id = 0; id < view_.Size(); ++id) ids.push_back(static_cast<ViewSet::Id>(id));
  }
  for (ViewSet::Id id : ids) {
    if (QWidget* w = widgets_[id]) ApplyControlView(*w, view_[id], shown_[id], night_);
  }
}

void ViewBinding::SetNight(bool night) {
  if (night == night_) return;
  night_ = night;
  Bind();
  for (std::size_t id = 0; id < widgets_.size(); ++id) {
    QWidget* w = widgets_[id];
    if (w == nullptr) continue;
    // Shown in the other shades: given again, whatever it was given last.
    ControlView& shown = shown_[id];
    // The complement differs from the colour in every bit, so the colour step is sure to run, and
    // that step sets the background too.
    shown.Color = ~view_[static_cast<ViewSet::Id>(id)].Color;
    ApplyControlView(*w, view_[static_cast<ViewSet::Id>(id)], shown, night_);
  }
}

}  // namespace ordax
