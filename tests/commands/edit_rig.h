#pragma once

// The stage rig with a scratch data folder holding the results file, and the
// steps of a value edit: run the Begin half, leave a text in the form as the
// co-driver would, run the End half.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "command_rig.h"
#include "commands/keypad_form.h"
#include "support/file_test_support.h"

namespace ordax::test {

class EditRig : public ::testing::Test, public CommandRig {
 protected:
  EditRig() {
    Files.DataFolder = dir_.Path();
    Results.WriteHeadings();
  }

  // The form with Edit overwritten, as after typing `text` over the proposal.
  static KeypadForm Typed(KeypadForm form, std::string_view text) {
    EXPECT_TRUE(form.SetText(kValueEdit, std::string(text)));
    return form;
  }

  // The rally-state fields whose text differs from `before`.
  std::set<std::string> ChangedFields(const std::map<std::string, std::string>& before) const {
    std::set<std::string> names;
    for (const auto& [name, text] : Fields()) {
      const auto it = before.find(name);
      if (it == before.end() || it->second != text) names.insert(name);
    }
    return names;
  }

  // The controls changed since the last call, by name.
  std::vector<std::string> Changed() {
    std::vector<std::string> names;
    for (ViewSet::Id id : view.TakeChanged()) names.push_back(view.Name(id));
    return names;
  }

  ScratchFolder dir_;
};

// Every name of `changed` is one of `allowed`.
inline ::testing::AssertionResult OnlyAmong(const std::set<std::string>& changed,
                                            const std::set<std::string>& allowed) {
  for (const std::string& name : changed) {
    if (!allowed.contains(name)) return ::testing::AssertionFailure() << name << " changed";
  }
  return ::testing::AssertionSuccess();
}

}  // namespace ordax::test
