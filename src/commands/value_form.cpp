/*
 * Builds a one-field form; the text is stored under kValueEdit, the key the End handlers read it
 * back with.
 */
#include "commands/value_form.h"

namespace ordax {

KeypadForm ValueForm(std::string_view label1, std::string_view label2, std::string text) {
  KeypadForm form;
  form.Kind = KeypadForm::Dialog::Value;
  form.Fields.push_back({std::string(kValueEdit), std::move(text)});
  form.Label1.assign(label1);
  form.Label2.assign(label2);
  return form;
}

}  // namespace ordax
