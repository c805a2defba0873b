#pragma once

#include <string>
#include <string_view>

#include "commands/keypad_form.h"

namespace ordax {

// The entry fields of the single-value dialog TOKBottomDlg.
constexpr std::string_view kValueEdit = "Edit";
constexpr std::string_view kOdEdit = "EditOD";

// A TOKBottomDlg form with its name and unit labels and the text Edit opens
// with; the K calculator row stays hidden.
KeypadForm ValueForm(std::string_view label1, std::string_view label2, std::string text);

}  // namespace ordax
