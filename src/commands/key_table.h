#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace ordax {

// Key codes in the virtual-key numbering: letters and digits are their
// upper-case ASCII codes, the others below. The window maps the physical keys
// onto these, so the table reads the same on every keyboard.
namespace vk {
constexpr int kReturn = 0x0D;
constexpr int kSpace = 0x20;
constexpr int kOemPlus = 0xBB;   // the plus key of the main keyboard, not the keypad's
constexpr int kOemMinus = 0xBD;  // the minus key of the main keyboard
constexpr int kAdd = 0x6B;       // the numeric keypad's plus key
constexpr int kSubtract = 0x6D;  // the numeric keypad's minus key
}  // namespace vk

// The modifiers held with a key, as a set of these bits. Other keys (the
// system key, AltGr's group switch) are not part of the set.
enum KeyModifier : unsigned {
  kModShift = 1u << 0,
  kModCtrl = 1u << 1,
  kModAlt = 1u << 2,
};
using KeyModifiers = unsigned;

// What a row asks of the modifiers held.
enum class ModifierRule {
  Any,            // not looked at
  CtrlOnly,       // exactly Ctrl
  CtrlShiftOnly,  // exactly Ctrl and Shift
  CtrlAndAlt,     // Ctrl and Alt both held, Shift allowed
};

bool ModifiersFit(ModifierRule rule, KeyModifiers held);

// How a command reaches its control: a click of a speed button or a double
// click of a panel, run by the control's name.
enum class Gesture { Press, DblClick };

struct KeyCommand {
  std::string_view Control;
  Gesture Kind = Gesture::Press;
  friend bool operator==(const KeyCommand&, const KeyCommand&) = default;
};

// One key of the window: on page `Page` (kEveryPage: on all of them), the key
// with modifiers fitting `Modifiers` runs `Command`.
struct KeyRow {
  static constexpr int kEveryPage = -1;
  int Key;
  ModifierRule Modifiers;
  int Page;
  KeyCommand Command;
};

// Every key the window answers: first the steps of every page (counting
// direction, map range), then the "Stg", the "Recc" and the "Reg" page. The
// "Reg" and "Big" pages answer the keys of the "Stg" page too. A key has at most
// one row on a page.
std::span<const KeyRow> KeyTable();

// The window's key preview: what `key` (a virtual-key code) with `held`
// modifiers runs on the page at `pageIndex`, by the key table; nothing for a
// key without a row there or with modifiers that do not fit. The caller runs
// the command and still passes the key on to the focused control.
std::optional<KeyCommand> FormKeyDown(int pageIndex, int key, KeyModifiers held);

}  // namespace ordax
