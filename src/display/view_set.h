#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ordax {

// A colour as 0xRRGGBB.
using Rgb = uint32_t;

constexpr Rgb kBlack = 0x000000;
constexpr Rgb kWhite = 0xFFFFFF;
constexpr Rgb kRed = 0xFF0000;
constexpr Rgb kLime = 0x00FF00;
constexpr Rgb kYellow = 0xFFFF00;
constexpr Rgb kBlue = 0x0000FF;
constexpr Rgb kSilver = 0xC0C0C0;
constexpr Rgb kLightAqua = 0x80FFFF;
constexpr Rgb kOrange = 0xFF8000;
constexpr Rgb kPaleYellow = 0xFFFF9D;

enum class Bevel : uint8_t { None, Raised, Lowered };

// What a control shows, kept exactly as the control keeps it: a property keeps
// the last value written into it.
struct ControlView {
  std::string Caption;
  Rgb Color = kBlack;             // font colour
  std::optional<Rgb> Background;  // only where the display logic sets one
  bool Visible = true;
  bool Enabled = true;
  bool Down = false;               // a speed button held down
  Bevel BevelOuter = Bevel::None;  // panels: raised or lowered
};

// A control's design state: its caption and font colour, shown or hidden.
inline ControlView Design(std::string_view caption, Rgb color = kBlack, bool visible = true) {
  ControlView v;
  v.Caption.assign(caption);
  v.Color = color;
  v.Visible = visible;
  return v;
}

// Every control the display logic drives, by name, in the order they were
// added. Writers only change what differs and remember what changed, so the
// window applies only that.
class ViewSet {
 public:
  using Id = uint16_t;

  // Adds a control in its design state; a name already there keeps its entry
  // and returns its id.
  Id Add(std::string_view name, ControlView design);
  // The id of a control that was added; nothing for an unknown name.
  std::optional<Id> Find(std::string_view name) const;

  const ControlView& operator[](Id id) const { return controls_[id].View; }
  const ControlView* Get(std::string_view name) const;
  const std::string& Name(Id id) const { return controls_[id].Name; }
  std::size_t Size() const { return controls_.size(); }

  void SetCaption(Id id, std::string_view text);
  void SetColor(Id id, Rgb color);
  void SetBackground(Id id, Rgb color);
  void SetVisible(Id id, bool visible);
  void SetDown(Id id, bool down);
  void SetBevel(Id id, Bevel bevel);

  // The controls changed since the last call, each once, in the order of their
  // first change.
  std::vector<Id> TakeChanged();

 private:
  struct Entry {
    std::string Name;
    ControlView View;
    bool Changed = false;
  };
  void Touch(Id id);

  std::vector<Entry> controls_;
  std::unordered_map<std::string, Id> byName_;
  std::vector<Id> changed_;
};

}  // namespace ordax
