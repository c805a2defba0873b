#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ordax {

// What one keypad dialog shows and what the co-driver leaves in it. A command
// that asks runs in two halves: the first fills a form under FixLock, the
// window (or the replay) shows the dialog modally with no lock held, and the
// second half reads the texts back under FixLock. The dialogs hold no state.
struct KeypadForm {
  enum class Dialog {
    SsStart,   // TOKBottomDlgSsSta: EditSsSta, EditSsDist, EditTcDist, EditTcTime
    Tc,        // TOKBottomDlgTc: EditTcSta, EditTcDist, EditTcTime
    Value,     // TOKBottomDlg: Edit (and EditOD with the K calculator)
    RegTable,  // TOKBottomDlgReg: EditRegKm, EditRegAve and the rows typed so far
  };
  struct Field {
    std::string Name;  // the entry field's control name
    std::string Text;
  };

  Dialog Kind = Dialog::Value;
  // The entry fields in focus order.
  std::vector<Field> Fields;

  // TOKBottomDlg only: the name and unit labels the caller sets, and the K
  // calculator row (PanelMapStack, "/", EditOD, "="), shown with "tab" enabled.
  std::string Label1;
  std::string Label2;
  bool Calculator = false;
  std::string MapStack;  // caption of PanelMapStack
  // The factor "=" scales by, copied when the form is filled, so the dialog
  // never reads the rally state while it is open.
  long double MapK = 1.0L;

  // TOKBottomDlgReg only: the average table's rows as its list shows them, and
  // what "Add" does with the two fields: takes them as the next row and empties
  // them, or leaves them and returns the refusal to show. "Del" takes the last
  // row off.
  struct RowTexts {
    std::string Km;
    std::string Kmh;
  };
  std::vector<RowTexts> Rows;
  std::string (*AddRow)(KeypadForm& form) = nullptr;

  // The text of a field by name; an unknown name reads empty.
  const std::string& Text(std::string_view name) const {
    for (const Field& f : Fields) {
      if (f.Name == name) return f.Text;
    }
    static const std::string kEmpty;
    return kEmpty;
  }
  // Sets a field's text; false for a name the form does not have.
  bool SetText(std::string_view name, std::string text) {
    for (Field& f : Fields) {
      if (f.Name == name) {
        f.Text = std::move(text);
        return true;
      }
    }
    return false;
  }
};

// Shows a keypad dialog modally and leaves in the form what the co-driver
// typed. The window implements it with its dialogs; the replay with scripted
// texts. Called with no lock held; the tick and the receive thread go on.
class KeypadHost {
 public:
  virtual ~KeypadHost() = default;
  virtual void ShowModal(KeypadForm& form) = 0;
};

// The entry fields of the single-value dialog TOKBottomDlg.
constexpr std::string_view kValueEdit = "Edit";
constexpr std::string_view kOdEdit = "EditOD";

// A TOKBottomDlg form with its name and unit labels and the text Edit opens
// with; the K calculator row stays hidden.
inline KeypadForm ValueForm(std::string_view label1, std::string_view label2, std::string text) {
  KeypadForm form;
  form.Kind = KeypadForm::Dialog::Value;
  form.Fields.push_back({std::string(kValueEdit), std::move(text)});
  form.Label1.assign(label1);
  form.Label2.assign(label2);
  return form;
}

}  // namespace ordax
