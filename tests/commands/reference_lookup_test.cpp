/*
 * Checks when a recorded reference path is looked up at the car's position and loaded: as the
 * stage start dialog closes, on a recce start, on a double click on the stage map and on a direct
 * call. The tests write a file named after the car's coordinates into a scratch folder, run a
 * command on the rig and read how many records the reference then holds.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "command_rig.h"
#include "commands/map_commands.h"
#include "commands/recce_commands.h"
#include "commands/ss_commands.h"
#include "engine/text.h"
#include "files/path_record_codec.h"
#include "support/file_test_support.h"

namespace ordax {
namespace {

constexpr Extended kLat = 35.3L, kLon = 137.1L;

// A reference file of `n` records starting at the car.
void WriteReference(const test::ScratchFolder& dir, std::size_t n) {
  // Record i takes the 128 bytes from i * 128, so record 2 begins at byte 256. The file name
  // carries the first record's position, zero-padded.
  std::string bytes(n * 128, '\0');
  for (std::size_t i = 0; i < n; ++i) {
    PathRecord r;
    r.Lat = kLat + static_cast<Extended>(i) * 0.00001L;
    r.Lon = kLon;
    EncodePathRecord(r, reinterpret_cast<unsigned char*>(bytes.data()) + i * 128);
  }
  test::WriteBytes(
      dir / Format("PTH_%.9d%.10d.dtb", TruncToInt(kLat * 10000000), TruncToInt(kLon * 10000000)),
      bytes);
}

class ReferenceLookup : public ::testing::Test {
 protected:
  void SetUp() override {
    rig.Files.DataFolder = dir.Path();
    rig.State.GpsLat = kLat;
    rig.State.GpsLon = kLon;
    rig.At(10, 5, 20);
  }
  // Declared before the rig and so destroyed after it: the folder outlives the rig that points to
  // it.
  test::ScratchFolder dir;
  test::CommandRig rig;
};

TEST_F(ReferenceLookup, SsStartLoadsTheReferenceWhetherOrNotTheStageStartedMeanwhile) {
  WriteReference(dir, 25);
  for (const bool race : {false, true}) {
    SCOPED_TRACE(race ? "stage started meanwhile" : "values taken");
    Panel11DblClick(*rig.Reference);
    // The first pass leaves the stage armed and its 25 records loaded, so both are reset to let
    // the second pass prove its own load.
    rig.State.SsPhase = 0;
    const KeypadForm form = *BeginSpeedButtonStaClick(rig.Ctx);
    EXPECT_EQ(rig.Reference->RefCount, 0);  // not before the dialog
    if (race) rig.State.SsPhase = 2;
    EndSpeedButtonStaClick(rig.Ctx, form);
    EXPECT_EQ(rig.Reference->RefCount, 25);
  }
}

TEST_F(ReferenceLookup, RecceStartTheStageMapAndTheResetPanel) {
  WriteReference(dir, 12);
  ASSERT_TRUE(SpeedButtonSsSta2Click(rig.Ctx));
  EXPECT_EQ(rig.Reference->RefCount, 12);
  // A non-zero index, so that the reset below is seen to clear it along with the count.
  rig.Reference->RefIndex = 5;
  Panel11DblClick(*rig.Reference);
  EXPECT_EQ(rig.Reference->RefCount, 0);
  EXPECT_EQ(rig.Reference->RefIndex, 0);
  LoadReferenceHere(rig.Ctx);
  EXPECT_EQ(rig.Reference->RefCount, 12);
}

TEST_F(ReferenceLookup, MapDoubleClickLoadsOnceAndShowsAFileThatCannotBeRead) {
  WriteReference(dir, 30);
  test::ShownErrors errors;
  PaintBoxSSDblClick(rig.State, *rig.Reference, dir.Path(), errors);
  EXPECT_TRUE(errors.Shown.empty());
  EXPECT_EQ(rig.Reference->RefCount, 30);

  // Once loaded, a double click changes nothing.
  rig.Reference->RefIndex = 4;
  PaintBoxSSDblClick(rig.State, *rig.Reference, dir.Path(), errors);
  EXPECT_EQ(rig.Reference->RefIndex, 4);

  // A reference file that cannot be read: its error is shown, nothing loads.
  test::ScratchFolder bad;
  const std::string name =
      Format("PTH_%.9d%.10d.dtb", TruncToInt(kLat * 10000000), TruncToInt(kLon * 10000000));
  // On Linux this link opens, but a read from offset 0 fails, whatever rights the tests run with.
  std::filesystem::create_symlink("/proc/self/mem", bad / name);
  ReferencePath none;
  PaintBoxSSDblClick(rig.State, none, bad.Path(), errors);
  EXPECT_EQ(none.RefCount, 0);
  ASSERT_EQ(errors.Shown.size(), 1u);
  EXPECT_NE(errors.Shown[0].find(name), std::string::npos);
}

TEST_F(ReferenceLookup, WithoutADataFolderNothingIsSearched) {
  rig.Files.DataFolder.clear();
  LoadReferenceHere(rig.Ctx);
  EXPECT_EQ(rig.Reference->RefCount, 0);
  EXPECT_TRUE(rig.Errors.Shown.empty());
}

}  // namespace
}  // namespace ordax
