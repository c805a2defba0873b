#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "replay/replay_app.h"
#include "replay_test_util.h"
#include "support/extended_near.h"
#include "support/nmea_captures.h"

namespace ordax {
namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads an x87 extended value from ten bytes, independently of the writer.
long double X87At(const std::string& bytes, std::size_t offset) {
  uint64_t mant = 0;
  for (int i = 7; i >= 0; --i) mant = mant << 8 | static_cast<unsigned char>(bytes[offset + i]);
  const unsigned se = static_cast<unsigned char>(bytes[offset + 8]) |
                      static_cast<unsigned>(static_cast<unsigned char>(bytes[offset + 9])) << 8;
  if (mant == 0) return 0;
  const long double v =
      std::ldexp(static_cast<long double>(mant), static_cast<int>(se & 0x7FFF) - 16383 - 63);
  return (se & 0x8000) != 0 ? -v : v;
}

int RunTool(const std::string& command, std::string& output) {
  output.clear();
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return -1;
  char buf[4096];
  std::size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) output.append(buf, n);
  return pclose(pipe);
}

// A real capture with a scripted "jrc" stage and a recce, replayed into a data
// folder that already holds a results row and a mark: the folder ends up as the
// car PC's would after that drive and exit.
TEST(ReplayDataFolder, RealCaptureLeavesTheFilesOfTheDay) {
  ORDAX_SKIP_WITHOUT_NMEA_CAPTURES();
  const fs::path dir = fs::path(testing::TestTempDir()) / "replay_data_qt";
  fs::remove_all(dir);
  fs::create_directories(dir);
  {
    std::ofstream dat(dir / "ORDAXcarDat.txt", std::ios::binary);
    dat << "No.,Time,Total,Dist,AVE,MAX,Note\r\n1,2:00.0,2:00.0,2.00,60.0,90.0,\r\n";
    std::ofstream mark(dir / "ORDAXcarMark.txt", std::ios::binary);
    mark << "-27.5000000,153.0000000\r\n";
  }
  const std::string nmea = std::string(ORDAX_NMEA_DIR) + "/qt_nmealog.nmea";
  const std::string actions = std::string(ORDAX_TEST_DATA_DIR) + "/replay/qt_nmealog.actions";
  const std::vector<std::string> args = {"--bias",    "-600",  "--date", "2008-03-04",
                                         "--actions", actions, "--data", dir.string(),
                                         "--csv",     nmea};
  std::vector<std::string_view> views(args.begin(), args.end());
  std::ostringstream out, err;
  ManualClock pc(EncodeDate(2030, 1, 1), 0);
  ASSERT_EQ(RunReplay(views, out, err, pc), 0) << err.str();
  EXPECT_EQ(err.str(), "");

  // The stage finished at 08:26:20 local; exit came at the last fix, 08:27.
  const fs::path ss = dir / "SS200803040826.dtb";
  const fs::path day = dir / "QZ200803040827.dtb";
  ASSERT_TRUE(fs::exists(ss));
  ASSERT_TRUE(fs::exists(dir / "_SS200803040826.csv"));
  ASSERT_TRUE(fs::exists(day));
  ASSERT_TRUE(fs::exists(dir / "log200803040827.txt"));
  EXPECT_NE(out.str().find("SsPathFileName=" + ss.string() + "\n"), std::string::npos);

  // The recce became a reference file named after its first point.
  int references = 0;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name.rfind("PTH_", 0) == 0 && e.path().extension() == ".dtb") {
      ++references;
      const std::string bytes = Slurp(e.path());
      ASSERT_GE(bytes.size(), 10u * 128);
      const long long lat7 = std::llround(X87At(bytes, 32) * 1e7L);
      EXPECT_EQ(name.substr(4, std::to_string(lat7).size()), std::to_string(lat7)) << name;
    }
  }
  EXPECT_EQ(references, 1);

  // The stage's row went below the loaded one (whose empty note came back as a
  // single blank), with the totals, and the table was saved.
  const std::string dat = Slurp(dir / "ORDAXcarDat.txt");
  EXPECT_NE(dat.find("\r\n1,2:00.0,2:00.0,2.00,60.0,90.0,\" \"\r\n"
                     "2,1:20.4,3:20.4,1.02,46.0,"),
            std::string::npos)
      << dat;
  EXPECT_NE(dat.find(",SS200803040826.dtb\r\n"), std::string::npos) << dat;

  // Marks: the loaded one, then the one pressed in the stage.
  const std::string marks = Slurp(dir / "ORDAXcarMark.txt");
  EXPECT_EQ(marks.rfind("-27.5000000,153.0000000\r\n", 0), 0u) << marks;
  EXPECT_EQ(std::count(marks.begin(), marks.end(), '\n'), 2);

  // Path and day-track records decode by offset: stage trip grows, days and
  // seconds agree, reserved bytes are zero.
  const std::string ssBytes = Slurp(ss);
  ASSERT_EQ(ssBytes.size() % 128, 0u);
  long double lastTrip = -1;
  for (std::size_t r = 0; r < ssBytes.size(); r += 128) {
    double days = 0;
    std::memcpy(&days, ssBytes.data() + r + 8, 8);
    EXPECT_EXT_NEAR(X87At(ssBytes, r + 16), days * 86400, 1e-6L);
    const long double trip = X87At(ssBytes, r + 112);
    EXPECT_GE(trip, lastTrip);
    lastTrip = trip;
    for (std::size_t z : {26u, 42u, 58u, 74u, 90u, 106u}) {
      EXPECT_EQ(ssBytes.substr(r + z, 6), std::string(6, '\0')) << r;
    }
  }
  // The finish point carries the stage trip (the table shows it cut to 1.02 km).
  EXPECT_EXT_NEAR(lastTrip, 1.0277L, 0.0005L);

  // The team's tool reads every file back.
  for (const fs::path& f : {ss, day}) {
    std::string text;
    ASSERT_EQ(RunTool(std::string("'") + ORDAX_DTB_TOOL + "' dump '" + f.string() + "'", text), 0)
        << f;
    std::size_t rows = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) rows += !line.empty() && line[0] != '#';
    EXPECT_EQ(rows, fs::file_size(f) / 128) << f;
  }
}

TEST(ReplayDataFolder, UnwritableFolderIsReportedAndTheRunStillPrints) {
  ORDAX_SKIP_WITHOUT_NMEA_CAPTURES();
  const fs::path dir = fs::path(testing::TestTempDir()) / "replay_data_blocked";
  fs::remove_all(dir);
  fs::create_directories(dir);
  // A folder where the log file wants to be makes its write fail.
  fs::create_directories(dir / "log200803040827.txt");
  const std::string nmea = std::string(ORDAX_NMEA_DIR) + "/qt_nmealog.nmea";
  const std::string actions = std::string(ORDAX_TEST_DATA_DIR) + "/replay/qt_nmealog.actions";
  const std::vector<std::string> args = {
      "--bias", "-600", "--date", "2008-03-04", "--actions", actions, "--data", dir.string(), nmea};
  std::vector<std::string_view> views(args.begin(), args.end());
  std::ostringstream out, err;
  ManualClock pc(EncodeDate(2030, 1, 1), 0);
  EXPECT_EQ(RunReplay(views, out, err, pc), 1);
  EXPECT_NE(err.str().find("log200803040827.txt"), std::string::npos) << err.str();
  EXPECT_NE(out.str().find("--- log"), std::string::npos);
  // The other files of the exit are still written.
  EXPECT_TRUE(fs::exists(dir / "QZ200803040827.dtb"));
  EXPECT_TRUE(fs::exists(dir / "ORDAXcarMark.txt"));
}

}  // namespace
}  // namespace ordax
