#include "files/settings_file.h"

#include <gtest/gtest.h>

#include "files/text_file.h"
#include "support/file_test_support.h"

namespace ordax {
namespace {

class SettingsFileTest : public ::testing::Test {
 protected:
  SettingsFileTest() {
    folders_.ProgramFolder = dir_.Path();
    folders_.DataFolder = dir_.Path();
    data_ = dir_.Sub("data");
  }
  void WriteSettings(const std::vector<std::string>& lines) {
    std::string error;
    ASSERT_TRUE(WriteTextLines(dir_ / "ORDAXcarPrm.txt", lines, error)) << error;
  }
  bool Load() {
    std::string error;
    const bool ok = LoadSettingsFile(folders_, settings_, state_, error);
    EXPECT_TRUE(error.empty()) << error;
    return ok;
  }

  test::ScratchFolder dir_;
  std::string data_;
  Folders folders_;
  Settings settings_;
  RallyState state_;
};

TEST_F(SettingsFileTest, MissingFileKeepsTheDefaults) {
  EXPECT_TRUE(Load());
  EXPECT_EQ(settings_.EditPort, "1");
  EXPECT_EQ(settings_.EditBps, "115200");
  EXPECT_TRUE(settings_.HeadUp);
  EXPECT_TRUE(settings_.CheckBoxMTK);
  EXPECT_FALSE(settings_.MtkGlonass);
  EXPECT_FALSE(state_.FiaRules);
  EXPECT_EQ(state_.MapK, 1.0L);
  EXPECT_EQ(folders_.DataFolder, dir_.Path());
}

// Lines 1 to 6 need a file of at least 6 lines; 7 to 10 are each taken only
// when the file reaches them.
TEST_F(SettingsFileTest, PartialFilesTakeOnlyTheLinesTheyHave) {
  const std::vector<std::string> full = {"3",   "9600", "1", "0",        "1234.5678",
                                         "0.5", "0",    "",  "2.000000", "1"};
  for (std::size_t count = 5; count <= 10; ++count) {
    SCOPED_TRACE(count);
    std::vector<std::string> lines(full.begin(), full.begin() + static_cast<long>(count));
    if (count >= 8) lines[7] = data_;
    WriteSettings(lines);
    folders_.DataFolder = dir_.Path();
    settings_ = Settings{};
    settings_.CheckBoxMTK = false;  // line 7 can only check the box, never clear it
    state_.FiaRules = false;
    state_.TotalTrip1 = state_.TotalTrip2 = 0;
    state_.MapK = 1.0L;
    ASSERT_TRUE(Load());
    const bool taken = count >= 6;
    EXPECT_EQ(settings_.EditPort, taken ? "3" : "1");
    EXPECT_EQ(settings_.EditBps, taken ? "9600" : "115200");
    EXPECT_EQ(state_.FiaRules, taken);
    EXPECT_EQ(settings_.HeadUp, !taken);
    EXPECT_EQ(state_.TotalTrip1, taken ? 1234.5678L : 0);
    EXPECT_EQ(state_.TotalTrip2, taken ? 0.5L : 0);
    EXPECT_FALSE(settings_.CheckBoxMTK);
    EXPECT_EQ(folders_.DataFolder, count >= 8 ? data_ : dir_.Path());
    EXPECT_EQ(state_.MapK, count >= 9 ? 2.0L : 1.0L);
    EXPECT_EQ(settings_.MtkGlonass, count >= 10);
  }
}

TEST_F(SettingsFileTest, LineRulesForFlagsFolderAndK) {
  struct Case {
    const char* rules;
    const char* mtk;
    const char* folder;  // "" means a folder that does not exist
    const char* k;
    const char* glonass;
    bool fia, mtkChecked, dataFolderTaken;
    long double mapK;
    bool glonassOn;
  } cases[] = {
      {"1", "1", "data", "0.987654", "1", true, true, true, 0.987654L, true},
      {"FIA", "yes", "", "0", "yes", false, false, false, 1.0L, false},
      {" 1", "1", "data/", "abc", " 1", false, true, true, 1.0L, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rules);
    const std::string folder = *c.folder ? dir_.Path() + c.folder : dir_ / "vanished";
    WriteSettings({"1", "115200", c.rules, "1", "0", "0", c.mtk, folder, c.k, c.glonass});
    folders_.DataFolder = dir_.Path();
    settings_.CheckBoxMTK = false;
    ASSERT_TRUE(Load());
    EXPECT_EQ(state_.FiaRules, c.fia);
    EXPECT_EQ(settings_.CheckBoxMTK, c.mtkChecked);
    EXPECT_TRUE(settings_.HeadUp);
    EXPECT_EQ(folders_.DataFolder, c.dataFolderTaken ? data_ : dir_.Path());
    EXPECT_EQ(state_.MapK, c.mapK);
    EXPECT_EQ(settings_.MtkGlonass, c.glonassOn);
  }
}

// A data folder that is missing today (a USB stick not plugged in) leaves the
// files in the program folder for the run, and stays in the settings for the
// start that finds it again.
TEST_F(SettingsFileTest, SavesTwelveLinesAndKeepsAVanishedFolderForTheNextStart) {
  WriteSettings({"1", "115200", "0", "0", "1", "2", "1", dir_ / "vanished", "1.5"});
  ASSERT_TRUE(Load());
  EXPECT_EQ(folders_.DataFolder, dir_.Path());
  EXPECT_EQ(folders_.MissingDataFolder, dir_ / "vanished/");
  state_.FiaRules = true;
  state_.TotalTrip1 = 12345.6789L;
  state_.TotalTrip2 = 7.0625L;
  state_.MapK = 0.9876543L;
  settings_.HeadUp = false;
  settings_.RegBeep = false;
  std::string error;
  ASSERT_TRUE(SaveSettingsFile(folders_, settings_, state_, error)) << error;
  const std::vector<std::string> lines = test::CrLfLines(test::ReadBytes(dir_ / "ORDAXcarPrm.txt"));
  std::vector<std::string> expected = {"1",         "115200", "1", "0",
                                       "12345.679", "7.062",  "1", dir_ / "vanished/",
                                       "0.987654",  "0",      "0", "0"};
  EXPECT_EQ(lines, expected);
  settings_.MtkGlonass = true;
  settings_.RegBeep = true;
  settings_.Night = true;
  ASSERT_TRUE(SaveSettingsFile(folders_, settings_, state_, error)) << error;
  expected[9] = "1";
  expected[10] = "1";
  expected[11] = "1";
  EXPECT_EQ(test::CrLfLines(test::ReadBytes(dir_ / "ORDAXcarPrm.txt")), expected);
}

// A line holding a NUL or another control byte reads as missing: its default
// stays, and the rest of the file is taken. A NUL in the data folder's line
// would otherwise name the folder before it to every system call.
TEST_F(SettingsFileTest, ALineWithAControlByteKeepsItsDefault) {
  const std::string nul(1, '\0');
  const struct {
    std::size_t line;  // from 1
    std::string text;
  } cases[] = {
      {8, data_ + nul + "x"}, {8, data_ + "\x0c"}, {1, "3\x01"},
      {2, "96" + nul + "00"}, {3, "1\t"},          {5, "12.5\x7f"},
      {9, "2" + nul},         {4, "\x1b[0m0"},     {10, "1\x02"},
      {11, "0\x03"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<std::string> lines = {"3", "9600", "1",   "0", "12.5", "0.5",
                                      "1", data_,  "2.0", "1", "0"};
    lines[c.line - 1] = c.text;
    std::string bytes;
    for (const std::string& l : lines) bytes += l + "\r\n";
    test::WriteBytes(dir_ / "ORDAXcarPrm.txt", bytes);
    folders_.DataFolder = dir_.Path();
    settings_ = Settings{};
    state_.FiaRules = false;
    state_.TotalTrip1 = 0;
    state_.MapK = 1.0L;
    std::vector<int> refused;
    std::string error;
    ASSERT_TRUE(LoadSettingsFile(folders_, settings_, state_, error, &refused)) << error;
    EXPECT_EQ(refused, std::vector<int>{static_cast<int>(c.line)});
    EXPECT_EQ(settings_.EditPort, c.line == 1 ? "1" : "3");
    EXPECT_EQ(settings_.EditBps, c.line == 2 ? "115200" : "9600");
    EXPECT_EQ(state_.FiaRules, c.line != 3);
    EXPECT_EQ(settings_.HeadUp, c.line == 4);
    EXPECT_EQ(state_.TotalTrip1, c.line == 5 ? 0 : 12.5L);
    EXPECT_EQ(folders_.DataFolder, c.line == 8 ? dir_.Path() : data_);
    EXPECT_EQ(state_.MapK, c.line == 9 ? 1.0L : 2.0L);
    EXPECT_EQ(settings_.MtkGlonass, c.line != 10);
    EXPECT_EQ(settings_.RegBeep, c.line == 11);

    // What goes back holds no such byte.
    ASSERT_TRUE(SaveSettingsFile(folders_, settings_, state_, error)) << error;
    const std::string saved = test::ReadBytes(dir_ / "ORDAXcarPrm.txt");
    for (const std::string& l : test::CrLfLines(saved)) {
      EXPECT_TRUE(SettingsLineUsable(l)) << l;
    }
  }
  EXPECT_EQ(RefusedSettingsText({3, 8}),
            "ORDAXcarPrm.txt の 3, 8 行目に使えない文字があるため、既定値を使います。");
}

// Line 11, the regularity zone's beeps: only "0" turns them off, and a file of
// ten lines (an older program's) leaves them on.
TEST_F(SettingsFileTest, LineElevenTurnsTheZoneBeepsOff) {
  const std::vector<std::string> ten = {"1", "115200", "0", "1", "0", "0", "1", "", "1.0", "0"};
  struct Case {
    const char* line11;  // nullptr: no line 11
    bool beep;
  } cases[] = {{nullptr, true}, {"0", false}, {"1", true}, {"off", true}, {"", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line11 ? c.line11 : "(none)");
    std::vector<std::string> lines = ten;
    if (c.line11) lines.emplace_back(c.line11);
    WriteSettings(lines);
    settings_ = Settings{};
    ASSERT_TRUE(Load());
    EXPECT_EQ(settings_.RegBeep, c.beep);
  }
}

// Line 12, the night colours: only "1" turns them on; the files of the
// versions before it (nine, ten or eleven lines) keep their meaning and read as
// day.
TEST_F(SettingsFileTest, LineTwelveTurnsTheNightColoursOnAndOlderFilesReadAsDay) {
  const std::vector<std::string> eleven = {"1", "115200", "0",   "1", "0", "0",
                                           "1", "",       "1.0", "1", "0"};
  struct Case {
    std::size_t lines;
    const char* line12;  // with 12 lines
    bool night;
  } cases[] = {{9, nullptr, false}, {10, nullptr, false}, {11, nullptr, false}, {12, "1", true},
               {12, "0", false},    {12, "on", false},    {12, "", false},      {12, "1 ", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.lines) + " " + (c.line12 ? c.line12 : "(none)"));
    std::vector<std::string> lines(eleven.begin(),
                                   eleven.begin() + static_cast<long>(std::min(c.lines, 11ul)));
    if (c.line12) lines.emplace_back(c.line12);
    WriteSettings(lines);
    settings_ = Settings{};
    ASSERT_TRUE(Load());
    EXPECT_EQ(settings_.Night, c.night);
    // The older lines say what they said before.
    EXPECT_EQ(settings_.MtkGlonass, c.lines >= 10);
    EXPECT_EQ(settings_.RegBeep, c.lines < 11);
  }
}

// A later version's file has more lines: the ones this one knows are taken.
TEST_F(SettingsFileTest, LinesBeyondTheKnownOnesAreLeftAlone) {
  WriteSettings({"3", "9600", "1", "0", "1", "2", "1", data_, "1.5", "1", "0", "1", "later", ""});
  ASSERT_TRUE(Load());
  EXPECT_EQ(settings_.EditPort, "3");
  EXPECT_EQ(folders_.DataFolder, data_);
  EXPECT_EQ(state_.MapK, 1.5L);
  EXPECT_TRUE(settings_.MtkGlonass);
  EXPECT_FALSE(settings_.RegBeep);
  EXPECT_TRUE(settings_.Night);
  EXPECT_EQ(SettingsLines().size(), 12u);
  EXPECT_EQ(SettingsLineIndex("MapK"), 8u);
  EXPECT_EQ(SettingsLineIndex("RegBeep"), 10u);
  EXPECT_EQ(SettingsLineIndex("Night"), 11u);
  EXPECT_EQ(SettingsLineIndex("later"), std::nullopt);
}

}  // namespace
}  // namespace ordax
