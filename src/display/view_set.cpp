/*
 * Holds what the controls show and records which have been written with a new value since the
 * window last asked. Setters compare first, so writing an equal value leaves no trace; a real
 * change goes through Touch, which queues the id once until TakeChanged hands over the queue.
 */
#include "display/view_set.h"

#include <stdexcept>

namespace ordax {

// Ids are indexes into controls_, whose entries are never removed, so an id stays valid as the set
// grows. A new control is not queued as changed.
ViewSet::Id ViewSet::Add(std::string_view name, ControlView design) {
  if (const auto found = Find(name)) return *found;
  if (controls_.size() >= 0xFFFF) throw std::length_error("too many controls");
  const Id id = static_cast<Id>(controls_.size());
  controls_.push_back({std::string(name), std::move(design), false});
  byName_.emplace(std::string(name), id);
  return id;
}

std::optional<ViewSet::Id> ViewSet::Find(std::string_view name) const {
  const auto it = byName_.find(std::string(name));
  if (it == byName_.end()) return std::nullopt;
  return it->second;
}

// The pointer leads into controls_, so a later Add may invalidate it.
const ControlView* ViewSet::Get(std::string_view name) const {
  const auto id = Find(name);
  return id ? &controls_[*id].View : nullptr;
}

void ViewSet::Touch(Id id) {
  if (controls_[id].Changed) return;
  controls_[id].Changed = true;
  changed_.push_back(id);
}

void ViewSet::SetCaption(Id id, std::string_view text) {
  std::string& caption = controls_[id].View.Caption;
  if (caption == text) return;
  caption.assign(text);
  Touch(id);
}

void ViewSet::SetColor(Id id, Rgb color) {
  if (controls_[id].View.Color == color) return;
  controls_[id].View.Color = color;
  Touch(id);
}

void ViewSet::SetBackground(Id id, Rgb color) {
  if (controls_[id].View.Background == color) return;
  controls_[id].View.Background = color;
  Touch(id);
}

void ViewSet::SetVisible(Id id, bool visible) {
  if (controls_[id].View.Visible == visible) return;
  controls_[id].View.Visible = visible;
  Touch(id);
}

void ViewSet::SetDown(Id id, bool down) {
  if (controls_[id].View.Down == down) return;
  controls_[id].View.Down = down;
  Touch(id);
}

void ViewSet::SetBevel(Id id, Bevel bevel) {
  if (controls_[id].View.BevelOuter == bevel) return;
  controls_[id].View.BevelOuter = bevel;
  Touch(id);
}

// The flags are cleared with the queue; one left set would keep Touch from queuing that control
// again.
std::vector<ViewSet::Id> ViewSet::TakeChanged() {
  std::vector<Id> out;
  out.swap(changed_);
  for (Id id : out) controls_[id].Changed = false;
  return out;
}

}  // namespace ordax
