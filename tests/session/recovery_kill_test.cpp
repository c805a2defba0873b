// Power cuts at random moments of a running day: a child process drives whole
// days through a session and is killed; a new session then starts on what it
// left.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <random>
#include <set>
#include <thread>

#include "display/pages.h"
#include "drivegen/drive.h"
#include "engine/requests.h"
#include "files/path_record_check.h"
#include "files/path_record_codec.h"
#include "files/text_file.h"
#include "session/recovery_folder.h"
#include "session/trip_session.h"
#include "support/file_test_support.h"
#include "support/settings_lines.h"

namespace ordax {
namespace {

constexpr int kDays = 2;
constexpr int kKills = 10;

Timestamp DayDate(int day) {
  return EncodeDate(2024, 5, 18) + day;
}

// One day in the car, the synthetic drive at 5 Hz from 09:30 local time: start-up
// over `program`, the receiver connected, the 50 ms tick on the Stg page, two
// marks and a map point, the stage armed at the start line and finished at its
// flying finish, and the exit.
void RunDay(const std::string& program, int day) {
  const Timestamp date = DayDate(day);
  auto timeAt = [&](int64_t elapsedMs) {
    return date + (9.5 * 3600 + static_cast<double>(elapsedMs) / 1000) / 86400;
  };
  ManualClock clock(timeAt(0), -540);
  test::RecordingSink errors;
  TripSession session(clock, errors, "https://maps.example");
  session.StartUp(program);
  RallyState& s = session.State();
  {
    const FixGuard guard(s);
    s.GpsConnected = true;
  }
  Drive drive(DriveOptions{});
  const auto finishMs = static_cast<int64_t>(std::llround(drive.StageFinishOffset() * 1000));
  struct Press {
    int64_t atMs;
    void (*act)(const FixGuard&, Timestamp);
  };
  const Press presses[] = {
      {60000, RequestMark},
      {120000, RequestMapPoint},
      {300000,
       [](const FixGuard& g, Timestamp) {
         // The SS start command at the start line: 09:40, 5.60 km.
         RallyData& d = g.State();
         d.SsStartTime = 34800;
         d.SsStartHour = 9;
         d.SsStartMin = 40;
         d.SsDist = 5.6L;
         d.TcTime = 1200;
         d.TcTimeMin = 20;
         d.TcDist = 3.25L;
         d.SsPhase = 1;
       }},
      {finishMs, RequestSsFinish},
      {1000000, RequestMark},
  };
  std::size_t next = 0;
  int64_t tickMs = 0;
  DriveFix fix;
  while (drive.Next(fix)) {
    const auto fixMs = static_cast<int64_t>(std::llround(fix.elapsed * 1000));
    for (; tickMs <= fixMs; tickMs += 50) {
      clock.Set(timeAt(tickMs));
      session.TimerCycleTimer(kPageStg);
    }
    clock.Set(timeAt(fixMs));
    for (; next < std::size(presses) && presses[next].atMs <= fixMs; ++next) {
      presses[next].act(FixGuard(s), timeAt(presses[next].atMs));
    }
    session.ProcessSentence(fix.rmc);
    session.ProcessSentence(fix.gga);
  }
  session.SaveFilesAtExit();
}

using Versions = std::map<std::string, std::set<std::string>>;

// The bytes of a file with the data folder's path (which the settings hold)
// written as "DATA/", so that runs in different folders compare.
std::string FolderFree(const std::string& path, const std::string& data) {
  std::string bytes = test::ReadBytes(path);
  for (std::size_t at = bytes.find(data); at != std::string::npos; at = bytes.find(data, at)) {
    bytes.replace(at, data.size(), "DATA/");
  }
  return bytes;
}

// Adds the plain files of `folder`, by name, to what the folders have held;
// temporaries and the hidden recovery folders are left out.
void AddVersions(const std::string& folder, const std::string& data, Versions& versions) {
  for (const std::string& name : test::FileNames(folder)) {
    if (name.starts_with(".")) continue;
    versions[name].insert(FolderFree(folder + name, data));
  }
}

std::vector<std::string> TextLines(const std::string& path) {
  std::vector<std::string> lines;
  std::string error;
  EXPECT_EQ(ReadTextLines(path, lines, error), ReadResult::Ok) << error;
  return lines;
}

// A child that runs the days and is killed when this goes.
class DayRunner {
 public:
  explicit DayRunner(const std::string& program) : pid_(::fork()) {
    if (pid_ == 0) {
      for (int day = 0; day < kDays; ++day) RunDay(program, day);
      for (;;) ::pause();
    }
  }
  ~DayRunner() { Kill(); }
  void Kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_;
};

class RecoveryKillTest : public ::testing::Test {
 protected:
  // A fresh program folder whose settings name its data folder.
  void Seed(const test::ScratchFolder& dir, std::string& program, std::string& data) {
    program = dir.Sub("program");
    data = dir.Sub("data");
    test::WriteSettingsFile(program, data, {{"TotalTrip1", "100.000"}});
  }
};

TEST_F(RecoveryKillTest, AKilledDayLosesNoWholeFileAndItsCopyIsWrittenOutWhole) {
  // Every version each file has in days that are not killed, and how long the
  // days take.
  Versions versions;
  std::vector<std::string> dayTracks, logs;
  std::vector<std::string> allMarks;
  std::chrono::steady_clock::duration runTime{};
  {
    test::ScratchFolder dir;
    std::string program, data;
    Seed(dir, program, data);
    AddVersions(program, data, versions);
    const auto start = std::chrono::steady_clock::now();
    for (int day = 0; day < kDays; ++day) {
      RunDay(program, day);
      AddVersions(program, data, versions);
      AddVersions(data, data, versions);
      ASSERT_FALSE(test::Exists(RecoveryFolder::In(data)));
    }
    runTime = std::chrono::steady_clock::now() - start;
    for (const std::string& name : test::FileNames(data)) {
      if (name.starts_with("QZ")) dayTracks.push_back(test::ReadBytes(data + name));
      if (name.starts_with("log")) logs.push_back(test::ReadBytes(data + name));
    }
    ASSERT_EQ(dayTracks.size(), static_cast<std::size_t>(kDays));
    ASSERT_EQ(logs.size(), static_cast<std::size_t>(kDays));
    allMarks = TextLines(data + "ORDAXcarMark.txt");
    ASSERT_EQ(allMarks.size(), 2u * kDays);
    const int ssFiles = static_cast<int>(std::count_if(
        versions.begin(), versions.end(), [](const auto& v) { return v.first.starts_with("SS"); }));
    ASSERT_EQ(ssFiles, kDays);
  }
  std::vector<std::vector<std::string>> logLines;
  for (const std::string& bytes : logs) {
    test::ScratchFolder dir;
    test::WriteBytes(dir / "log.txt", bytes);
    logLines.push_back(TextLines(dir / "log.txt"));
  }

  std::mt19937 random(20240518);
  const auto window = std::chrono::duration_cast<std::chrono::microseconds>(runTime).count();
  for (int round = 0; round < kKills; ++round) {
    const auto delay = std::uniform_int_distribution<long long>(0, window)(random);
    SCOPED_TRACE("round " + std::to_string(round) + ", killed after " + std::to_string(delay) +
                 " us of " + std::to_string(window));
    test::ScratchFolder dir;
    std::string program, data;
    Seed(dir, program, data);
    {
      DayRunner runner(program);
      std::this_thread::sleep_for(std::chrono::microseconds(delay));
    }

    // What was whole before is the old or the new version, never a mix.
    for (const std::string& folder : {program, data}) {
      for (const std::string& name : test::FileNames(folder)) {
        if (name.starts_with(".")) continue;
        ASSERT_TRUE(versions.contains(name)) << name;
        EXPECT_TRUE(versions[name].contains(FolderFree(folder + name, data))) << name;
      }
    }
    const std::vector<std::string> marksBefore = test::Exists(data + "ORDAXcarMark.txt")
                                                     ? TextLines(data + "ORDAXcarMark.txt")
                                                     : std::vector<std::string>{};
    const std::set<std::string> namesBefore = test::FileNames(data);
    // The parts of the copy the child left, by the name they are written out as.
    std::map<std::string, std::string> copied;
    const std::string copy = RecoveryFolder::In(data);
    for (const auto& [part, prefix] :
         {std::pair{RecoveryFolder::kDayTrack, "QZ"}, std::pair{RecoveryFolder::kLog, "log"},
          std::pair{RecoveryFolder::kMarks, "ORDAXcarMark"}}) {
      if (test::Exists(copy + std::string(part))) {
        copied[prefix] = test::ReadBytes(copy + std::string(part));
      }
    }
    // The day track's copy is the records its stamp counts; an append the kill
    // cut short is not part of it, nor is the first one before any stamp.
    if (copied.contains("QZ")) {
      const std::string stampPath = copy + std::string(RecoveryFolder::kStamp);
      std::size_t counted = 0;
      if (test::Exists(stampPath)) {
        const std::vector<std::string> stamp = TextLines(stampPath);
        ASSERT_EQ(stamp.size(), 2u);
        counted = std::stoul(stamp[1]) * PathRecord::kFileSize;
      }
      ASSERT_LE(counted, copied["QZ"].size());
      copied["QZ"].resize(counted);
      if (counted == 0) copied.erase("QZ");
    }

    ManualClock clock(DayDate(kDays) + 0.5, -540);
    test::RecordingSink errors;
    TripSession next(clock, errors, "https://maps.example");
    next.StartUp(program);
    EXPECT_TRUE(errors.Errors.empty()) << errors.Errors.front();
    for (const std::string& name : test::FileNames(data)) {
      EXPECT_FALSE(name.starts_with(".")) << name << " is left";
    }
    // Killed before the first copy, or after an exit.
    ASSERT_EQ(next.Log().Empty(), copied.empty());
    if (copied.empty()) continue;

    const std::vector<std::string> lines = next.Log().Lines();
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_TRUE(lines[0].starts_with(kRestoredText)) << lines[0];
    std::set<std::string> restored;
    for (std::size_t at = kRestoredText.size(); at < lines[0].size();) {
      const std::size_t comma = std::min(lines[0].find(", ", at), lines[0].size());
      restored.insert(lines[0].substr(at, comma - at));
      at = comma + 2;
    }
    // Nothing else is written.
    for (const std::string& name : test::FileNames(data)) {
      EXPECT_TRUE(namesBefore.contains(name) || restored.contains(name)) << name;
    }
    ASSERT_EQ(restored.size(), copied.size());
    for (const std::string& name : restored) {
      SCOPED_TRACE(name);
      const std::string bytes = test::ReadBytes(data + name);
      const auto part = std::find_if(copied.begin(), copied.end(),
                                     [&](const auto& c) { return name.starts_with(c.first); });
      ASSERT_NE(part, copied.end());
      EXPECT_TRUE(bytes == part->second)
          << bytes.size() << " bytes written out of " << part->second.size();
      if (name.starts_with("QZ")) {
        // Whole records, every one as the day track sampled it.
        ASSERT_GT(bytes.size(), 0u);
        ASSERT_EQ(bytes.size() % PathRecord::kFileSize, 0u);
        for (std::size_t at = 0; at < bytes.size(); at += PathRecord::kFileSize) {
          const PathRecord r =
              DecodePathRecord(reinterpret_cast<const unsigned char*>(bytes.data()) + at);
          ASSERT_EQ(ImplausibleFields(r), 0u) << "record " << at / PathRecord::kFileSize;
        }
        EXPECT_TRUE(std::any_of(dayTracks.begin(), dayTracks.end(),
                                [&](const std::string& d) { return d.starts_with(bytes); }));
      } else if (name.starts_with("log")) {
        // The oldest entries of a day, whole.
        const std::vector<std::string> got = TextLines(data + name);
        EXPECT_TRUE(std::any_of(logLines.begin(), logLines.end(), [&](const auto& day) {
          return got.size() <= day.size() && std::equal(got.rbegin(), got.rend(), day.rbegin());
        }));
      } else {
        ASSERT_EQ(name, "ORDAXcarMark.txt");
        const std::vector<std::string> got = TextLines(data + name);
        EXPECT_GE(got.size(), marksBefore.size());
        EXPECT_TRUE(got.size() <= allMarks.size() &&
                    std::equal(got.begin(), got.end(), allMarks.begin()));
      }
    }
  }
}

}  // namespace
}  // namespace ordax
