#pragma once

#include <array>
#include <cstdint>

#include "display/view_set.h"
#include "engine/rally_state.h"

namespace ordax {

// The short flashes: an event panel shown, or a pressed button hidden, for the
// ten ticks its counter runs. A command starts a flash by setting the counter to
// 10 and putting the control into its flash state; each tick counts it down and
// returns the control to normal when it reaches 0. PanelSSMapEvent and
// SpeedButtonReccMap share MapPanelCount, which then runs down twice per tick.
class FlashTable {
 public:
  static constexpr int kRows = 8;
  using Rows = uint8_t;  // one bit a row: its control returns to normal

  explicit FlashTable(ViewSet& view);

  // Counts down, in table order, the counter of each control in its flash
  // state, and returns the rows that end. A control whose counter has already
  // run out (the other row of a shared counter took the last step) ends too,
  // or it would stay on screen until the next press.
  Rows CountDown(const FixGuard& g) const;
  // Returns the controls of `rows` to their normal state.
  void Write(Rows rows);

 private:
  struct Row {
    ViewSet::Id Control;
    bool NormalVisible;
    Integer RallyData::*Counter;
  };

  ViewSet& view_;
  std::array<Row, kRows> rows_;
};

}  // namespace ordax
