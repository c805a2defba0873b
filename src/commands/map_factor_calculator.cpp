/*
 * Rescales the map factor inside the open form, without touching the rally state.
 */
#include "commands/map_factor_calculator.h"

#include "commands/value_form.h"
#include "engine/text.h"

namespace ordax {

void SpeedButtonCalKClick(KeypadForm& form) {
  const std::string& od = form.Text(kOdEdit);
  if (od.empty()) return;
  const Extended stack = ReadNumber(form.MapStack);
  const Extended roadBook = ReadNumber(od);
  if (roadBook == 0) return;
  // "10.00" over "10.50" with MapK 1.05 gives "1.000000"; MapK stays, so pressing again does not
  // compound.
  form.SetText(kValueEdit, Format("%.6f", stack / roadBook * form.MapK));
}

}  // namespace ordax
