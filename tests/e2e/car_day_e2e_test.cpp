// A rally day with the real ordax-car on a private X server against the
// simulated drive, worked as a co-driver works it: key presses through the X
// server's test extension into the window and its keypad dialogs (a TC with
// typed answers, an SS armed and started by the clock, marks, map points, the
// finish, a recce), the close refused while the companion's window is up and
// then answered Yes. Then the day's files in the data folder, the track feed as
// the companion read it, one window for two starts, and a kill in the middle of
// a day that loses no file which was whole before it.
#include <gtest/gtest.h>
#include <signal.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "app/x11_client.h"
#include "car_process.h"
#include "display/display_refresh.h"
#include "files/path_record_codec.h"
#include "files/text_file.h"
#include "gps/qt_pump.h"
#include "gps/sim_process.h"
#include "private_display.h"
#include "session/recovery_folder.h"
#include "support/scratch_folder.h"
#include "support/time_out.h"

namespace ordax::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr const char* kCaption = "ORDAX for RALLY CAR Ver1.10";
// The keypad dialogs and the message boxes.
constexpr const char* kDialogCaption = "ORDAX";
constexpr const char* kCompanionCaption = "ORDAX transceiver";

// The car's clock runs nine hours ahead of the receiver's UTC.
constexpr const char* kTimeZone = "JST-9";
constexpr int kZoneSeconds = 9 * 3600;
// The drive starts at 00:29:20 UTC, 09:29:20 on the car's clock; the car moves
// off 40 s later, on the whole minute 09:30, stops at a junction from 153 s to
// 174 s and drives on to 293 s (tools/drivegen/drive.h).
constexpr const char* kDriveStart = "00:29:20";
constexpr int kDriveStartUtc = 29 * 60 + 20;
constexpr double kStopFrom = 150;
constexpr double kStopTo = 176;
// The stage is armed for the first whole minute at least this far ahead, so
// that the keypad is answered before the clock gets there.
constexpr int kArmMarginSeconds = 12;
// The refresh tick comes every kIntervalMs after the last one ended; a pressed
// button stays hidden for the ten ticks of its flash. Four ticks more cover the
// ticks' own time and the key's way into the window.
constexpr std::chrono::milliseconds kTick{CycleTimer::kIntervalMs};
constexpr int kFlashTicks = 10;
constexpr auto kFlashOver = (kFlashTicks + 4) * kTick;
// How long the stage and the recce are driven.
constexpr double kStageSeconds = 8;
constexpr double kRecceSeconds = 5;
constexpr int kMarks = 3;

// The drive's clock: it runs in real time from the simulator's start.
class DriveClock {
 public:
  void Start() { start_ = std::chrono::steady_clock::now(); }
  double Elapsed() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }
  // Seconds of the day on the car's clock.
  double Local() const { return kDriveStartUtc + kZoneSeconds + Elapsed(); }

 private:
  std::chrono::steady_clock::time_point start_;
};

// Looks every `every` whether `done` holds, running the test's event loop in
// between; false once `timeout` has passed.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout,
               std::chrono::milliseconds every = 100ms) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    PumpFor(every);
  }
  return true;
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  std::string error;
  if (ReadTextLines(path, lines, error) != ReadResult::Ok) lines.clear();
  return lines;
}

std::vector<std::string> Split(const std::string& line, char by) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, by)) fields.push_back(field);
  if (!line.empty() && line.back() == by) fields.emplace_back();
  return fields;
}

std::string TwoDigits(int hours, int minutes) {
  char text[16];
  std::snprintf(text, sizeof text, "%.2d:%.2d", hours, minutes);
  return text;
}

// Minutes of the day as the keypad takes them: 930 for 09:30.
std::string Hnn(int minutes) {
  return std::to_string(minutes / 60 % 24) + (minutes % 60 < 10 ? "0" : "") +
         std::to_string(minutes % 60);
}

// "hh:mm:ss" or "m:ss.t" and the like in seconds.
double ClockSeconds(const std::string& text) {
  double seconds = 0;
  for (const std::string& part : Split(text, ':')) seconds = seconds * 60 + std::stod(part);
  return seconds;
}

// The file names in `folder` that start with `prefix` and end with `suffix`.
std::vector<std::string> FilesLike(const std::string& folder, const std::string& prefix,
                                   const std::string& suffix) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.size() >= prefix.size() + suffix.size() && name.rfind(prefix, 0) == 0 &&
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
      names.push_back(name);
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The files of a folder with their sizes and, for the text files, their lines.
std::string Listing(const std::string& folder) {
  std::string text;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    text += name + " (" + std::to_string(fs::is_regular_file(entry) ? fs::file_size(entry) : 0) +
            " bytes)\n";
    if (entry.path().extension() != ".txt") continue;
    for (const std::string& line : ReadLines(entry.path().string())) text += "  " + line + "\n";
  }
  return text;
}

// A path file or day track: whole records only.
std::vector<PathRecord> ReadRecords(const std::string& path) {
  const std::string bytes = ReadBytes(path);
  std::vector<PathRecord> records;
  if (bytes.size() % PathRecord::kFileSize != 0) return records;
  for (std::size_t at = 0; at < bytes.size(); at += PathRecord::kFileSize) {
    records.push_back(DecodePathRecord(reinterpret_cast<const unsigned char*>(bytes.data()) + at));
  }
  return records;
}

// Where the drive goes: a few kilometres around 35.30 N, 137.10 E.
bool OnTheDrive(double lat, double lon) {
  return lat > 35.28 && lat < 35.33 && lon > 137.08 && lon < 137.14;
}

// The entries of a log, newest first, each its tag and the lines after it.
struct LogEntry {
  std::string Tag;
  std::vector<std::string> Lines;
};
std::vector<LogEntry> Entries(const std::vector<std::string>& log) {
  std::vector<LogEntry> entries;
  for (const std::string& line : log) {
    if (line.rfind("<<", 0) == 0) {
      entries.push_back({line, {}});
    } else if (!entries.empty()) {
      entries.back().Lines.push_back(line);
    }
  }
  return entries;
}
int Count(const std::vector<LogEntry>& entries, const std::string& tag) {
  return static_cast<int>(std::count_if(entries.begin(), entries.end(),
                                        [&](const LogEntry& e) { return e.Tag == tag; }));
}
const LogEntry* Newest(const std::vector<LogEntry>& entries, const std::string& tag) {
  for (const LogEntry& e : entries) {
    if (e.Tag == tag) return &e;
  }
  return nullptr;
}
// The position of a map link line: "...?q=35.3046065,137.1079228+(MARK)...".
std::string LinkPosition(const LogEntry& e) {
  for (const std::string& line : e.Lines) {
    const std::size_t q = line.find("?q=");
    const std::size_t plus = line.find('+', q);
    if (line.rfind("http", 0) == 0 && q != std::string::npos && plus != std::string::npos) {
      return line.substr(q + 3, plus - q - 3);
    }
  }
  return {};
}

// A record of the track feed as `ordax-feedview --dump` prints it.
struct FeedLine {
  int Time = 0;  // seconds of the day
  double Lat = 0, Lon = 0, Speed = 0;
  int Phase = 0;
};
struct FeedDump {
  std::map<std::string, long> Header;
  std::vector<FeedLine> Records;
};
bool ParseDump(const std::string& text, FeedDump& dump) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    const std::vector<std::string> f = Split(line, ',');
    if (f.size() == 6 && f[0] != "slot") {
      dump.Records.push_back({static_cast<int>(ClockSeconds(f[1])), std::stod(f[2]),
                              std::stod(f[3]), std::stod(f[4]), std::stoi(f[5])});
    } else if (const std::size_t space = line.find(' ');
               f.size() == 1 && space != std::string::npos && line.rfind("block", 0) != 0) {
      dump.Header[line.substr(0, space)] = std::stol(line.substr(space + 1));
    }
  }
  return !dump.Header.empty();
}

class CarDayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TestDisplay()) {
      GTEST_SKIP() << (FindProgram("Xvfb").empty() ? "Xvfb is not installed" : "Xvfb did not start")
                   << " (scripts/setup installs it): no private X server";
    }
    xdotool_ = FindProgram("xdotool");
    if (xdotool_.empty()) {
      GTEST_SKIP() << "xdotool is not installed (scripts/setup installs it): no key presses";
    }
    x_ = std::make_unique<X11Client>(TestDisplay()->Name());
    ASSERT_TRUE(x_->Connected());
    folder_ = std::make_unique<CarFolder>(dir_);
  }

  std::vector<xcb_window_t> Shown(const char* caption) { return x_->TopLevels(caption, true); }
  xcb_window_t WaitShown(const char* caption, std::chrono::milliseconds timeout) {
    xcb_window_t found = 0;
    WaitUntil(
        [&] {
          const std::vector<xcb_window_t> w = Shown(caption);
          found = w.empty() ? 0 : w.front();
          return found != 0;
        },
        timeout, 50ms);
    return found;
  }
  bool NoDialog() { return Shown(kDialogCaption).empty(); }

  // Real input: xdotool sends it through XTEST to the window with the focus.
  bool Xdotool(const QStringList& args) {
    QProcess p;
    p.start(QString::fromStdString(xdotool_), args);
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  }
  void Keys(xcb_window_t window, const QStringList& keys) {
    x_->Focus(window);
    EXPECT_TRUE(Xdotool(QStringList{"key", "--delay", "40"} + keys))
        << keys.join(' ').toStdString();
  }
  // Answers the keypad dialog that is up: each field typed over the proposed
  // value, tab to the next, Enter for OK.
  void Answer(const std::vector<std::string>& fields) {
    const xcb_window_t dialog = WaitShown(kDialogCaption, test::kTimeOut);
    ASSERT_NE(dialog, 0u) << "no keypad dialog";
    QStringList keys;
    for (std::size_t k = 0; k < fields.size(); ++k) {
      if (k > 0) keys << "Tab";
      for (char c : fields[k]) keys << (c == '.' ? QString("period") : QString(QChar(c)));
    }
    keys << "Return";
    Keys(dialog, keys);
    ASSERT_TRUE(WaitUntil([&] { return NoDialog(); }, test::kTimeOut)) << "the keypad stayed open";
  }
  // Presses `key` in the main window until a keypad dialog comes up: the
  // command does nothing before the receiver is connected.
  void OpenKeypad(xcb_window_t main, const QString& key, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (NoDialog()) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline)
          << key.toStdString() << " opened nothing";
      Keys(main, {key});
      WaitUntil([&] { return !NoDialog(); }, 1500ms, 50ms);
    }
  }

  // The event log as the recovery copy holds it, a moment after each event.
  std::vector<LogEntry> RecoveryLog() {
    return Entries(
        ReadLines(RecoveryFolder::In(folder_->DataFolder) + std::string(RecoveryFolder::kLog)));
  }
  bool WaitLogged(const std::string& tag, int count, std::chrono::milliseconds timeout) {
    return WaitUntil([&] { return Count(RecoveryLog(), tag) >= count; }, timeout);
  }
  // Presses `key` and waits for one more `tag` in the log.
  void PressFor(xcb_window_t main, const QString& key, const std::string& tag) {
    const int before = Count(RecoveryLog(), tag);
    Keys(main, {key});
    ASSERT_TRUE(WaitLogged(tag, before + 1, test::kTimeOut))
        << key.toStdString() << " logged no " << tag;
    // The button the key presses is hidden for ten display ticks after a press.
    PumpFor(kFlashOver);
  }

  // The window's design point (x, y) on the screen.
  QPoint At(xcb_window_t main, int x, int y) {
    const X11Client::Rect r = x_->Geometry(main);
    const double scale = r.width / 1024.0;
    return {r.x + static_cast<int>(std::lround(x * scale)),
            r.y + static_cast<int>(std::lround(y * scale))};
  }
  QImage Grab(QPoint at, int w, int h) {
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, at.x(), at.y(), w, h)
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
  }
  // Whether the 8 x 8 spot at the design point is mostly yellow.
  bool Yellow(xcb_window_t main, int designX, int designY) {
    const QImage spot = Grab(At(main, designX, designY), 8, 8);
    int yellow = 0;
    for (int y = 0; y < spot.height(); ++y) {
      for (int x = 0; x < spot.width(); ++x) {
        const QRgb c = spot.pixel(x, y);
        yellow += qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) < 120;
      }
    }
    return yellow > spot.width() * spot.height() / 2;
  }
  // The yellow map button of the Recc page: on the Stg page that place is bare.
  bool ReccPageShown(xcb_window_t main) { return Yellow(main, 170, 466); }
  // The yellow "km" button of the Reg page, where the other pages have none.
  bool RegPageShown(xcb_window_t main) { return Yellow(main, 500, 480); }

  CarProcess::Environment Zone() const { return {{"TZ", kTimeZone}}; }

  // The steps of the day, in order.
  void StartTwice();
  void TimeControl();
  void Stage();
  void Recce();
  void RegularityZone();
  void FeedWhileRunning();
  void CloseAgainstTheCompanion();
  void CloseWithYes();
  void DayFiles();
  void KillAndRestart();

  ScratchFolder dir_;
  std::unique_ptr<CarFolder> folder_;
  std::unique_ptr<X11Client> x_;
  std::string xdotool_;
  DriveClock drive_;
  std::unique_ptr<SimProcess> sim_;
  std::vector<std::string> args_;
  std::unique_ptr<CarProcess> car_;
  xcb_window_t main_ = 0;
  int ssStart_ = 0;  // minutes of the day
  std::string results_;
  // What the day left, for the kill after it.
  std::string dayLog_;
  std::vector<std::string> marked_;
};

// The program started as autostart starts it, then once more: the second copy
// ends at once, without a word, and the first runs on with its one window.
void CarDayTest::StartTwice() {
  drive_.Start();
  sim_ = std::make_unique<SimProcess>(dir_.File("gps"), dir_.File("gps.log"),
                                      std::vector<std::string>{"--drive", "--start", kDriveStart});
  ASSERT_TRUE(sim_->Started());
  args_ = {"--port", sim_->Link(), "--open", "--page", "Stg"};
  car_ = std::make_unique<CarProcess>(*folder_, args_, dir_.File("car.out"), Zone());
  main_ = WaitShown(kCaption, 30s);
  ASSERT_NE(main_, 0u) << "the window never showed: " << car_->Output();

  CarProcess second(*folder_, args_, dir_.File("second.out"), Zone());
  EXPECT_EQ(second.WaitEnd(test::kTimeOut), 0);
  EXPECT_EQ(second.Output(), "");
  EXPECT_EQ(x_->TopLevels(kCaption, false).size(), 1u);
  ASSERT_TRUE(car_->Running());
}

// TC, once the receiver has a fix: start, liaison distance, target time.
void CarDayTest::TimeControl() {
  ASSERT_NO_FATAL_FAILURE(OpenKeypad(main_, "t", 60s));
  const int start = static_cast<int>(drive_.Local()) / 60;
  ASSERT_NO_FATAL_FAILURE(Answer({Hnn(start), "3.40", "10"}));
  ASSERT_TRUE(WaitLogged("<<TC>>", 1, test::kTimeOut));
  const int due = start + 10;
  EXPECT_EQ(Newest(RecoveryLog(), "<<TC>>")->Lines,
            (std::vector<std::string>{TwoDigits(start / 60, start % 60) +
                                          " + 00:10 = " + TwoDigits(due / 60 % 24, due % 60),
                                      "3.40km (20.4km/h)"}));
}

// The stage, armed for a minute of our own choice with its distance and the
// next liaison's values; the clock starts it; marks and a map point on the
// way, and the finish.
void CarDayTest::Stage() {
  ASSERT_NO_FATAL_FAILURE(OpenKeypad(main_, "s", test::kTimeOut));
  ssStart_ = static_cast<int>(std::ceil((drive_.Local() + kArmMarginSeconds) / 60.0));
  const std::string start = TwoDigits(ssStart_ / 60, ssStart_ % 60);
  ASSERT_NO_FATAL_FAILURE(Answer({Hnn(ssStart_), "5.60", "3.25", "15"}));
  ASSERT_TRUE(WaitLogged("<<SS>>", 1, test::kTimeOut));
  // The start fires in its minute, also when the keypad was answered late.
  ASSERT_LT(drive_.Local(), (ssStart_ + 1) * 60.0) << "the keypad took the whole start minute";
  EXPECT_EQ(Newest(RecoveryLog(), "<<SS>>")->Lines, std::vector<std::string>{start + " 5.60km"});

  const auto toStart = std::chrono::seconds(static_cast<int>(ssStart_ * 60 - drive_.Local()));
  ASSERT_TRUE(WaitLogged("<<SS STA>>", 1, toStart + 30s)) << "the stage never started";
  EXPECT_EQ(Newest(RecoveryLog(), "<<SS STA>>")->Lines.at(0).substr(0, 6), start + ":");
  for (int k = 0; k < kMarks; ++k) ASSERT_NO_FATAL_FAILURE(PressFor(main_, "space", "<<MARK>>"));
  ASSERT_NO_FATAL_FAILURE(PressFor(main_, "m", "<<MAP>>"));
  WaitUntil([&] { return drive_.Local() >= ssStart_ * 60 + kStageSeconds; }, 30s);
  ASSERT_NO_FATAL_FAILURE(PressFor(main_, "f", "<<SS FIN>>"));
  results_ = folder_->DataFolder + "ORDAXcarDat.txt";
  ASSERT_TRUE(WaitUntil([&] { return ReadLines(results_).size() >= 2; }, test::kTimeOut))
      << "no results row";
}

// A recce on the Recc page, which the mouse wheel over the page tabs brings.
void CarDayTest::Recce() {
  const QPoint tabs = At(main_, 1010, 90);
  ASSERT_TRUE(
      Xdotool({"mousemove", QString::number(tabs.x()), QString::number(tabs.y()), "click", "5"}));
  ASSERT_TRUE(WaitUntil([&] { return ReccPageShown(main_); }, 5s)) << "no Recc page";
  ASSERT_NO_FATAL_FAILURE(PressFor(main_, "s", "<<RECC STA>>"));
  const double from = drive_.Elapsed();
  ASSERT_NO_FATAL_FAILURE(PressFor(main_, "m", "<<MAP>>"));
  // Points of a standing car are left out of a recce: drive past the junction.
  WaitUntil(
      [&] {
        const double e = drive_.Elapsed();
        return e >= from + kRecceSeconds && (e < kStopFrom || e > kStopTo);
      },
      60s);
  ASSERT_NO_FATAL_FAILURE(PressFor(main_, "f", "<<REC FIN>>"));
  ASSERT_TRUE(WaitUntil([&] { return FilesLike(folder_->DataFolder, "PTH_", ".dtb").size() == 1; },
                        test::kTimeOut))
      << "no recce path";
}

// A short regularity zone on the Reg page, four tabs on: two averages typed
// one a dialog (OK takes the row in the fields), started at once (the start
// field emptied), a nudge by the keypad's plus, the finish.
void CarDayTest::RegularityZone() {
  const QPoint tabs = At(main_, 1010, 90);
  for (int k = 0; k < 4; ++k) {
    ASSERT_TRUE(
        Xdotool({"mousemove", QString::number(tabs.x()), QString::number(tabs.y()), "click", "5"}));
  }
  ASSERT_TRUE(WaitUntil([&] { return RegPageShown(main_); }, 5s)) << "no Reg page";
  const std::string table = folder_->DataFolder + "ORDAXcarReg.txt";
  ASSERT_NO_FATAL_FAILURE(OpenKeypad(main_, "v", test::kTimeOut));
  ASSERT_NO_FATAL_FAILURE(Answer({"0", "36"}));
  ASSERT_NO_FATAL_FAILURE(OpenKeypad(main_, "v", test::kTimeOut));
  ASSERT_NO_FATAL_FAILURE(Answer({"0.20", "50"}));
  EXPECT_EQ(ReadLines(table), (std::vector<std::string>{"0.00,36.0", "0.20,50.0"}));

  ASSERT_NO_FATAL_FAILURE(OpenKeypad(main_, "g", test::kTimeOut));
  const xcb_window_t start = WaitShown(kDialogCaption, test::kTimeOut);
  Keys(start, {"BackSpace", "Return"});
  ASSERT_TRUE(WaitUntil([&] { return NoDialog(); }, test::kTimeOut))
      << "the start dialog stayed open";
  ASSERT_TRUE(WaitLogged("<<REG STA>>", 1, test::kTimeOut)) << "the zone did not start at once";
  ASSERT_NO_FATAL_FAILURE(PressFor(main_, "KP_Add", "<<REG(replace)>>"));
  EXPECT_EQ(Newest(RecoveryLog(), "<<REG(replace)>>")->Lines.at(1).substr(0, 5), "+10m ");
  ASSERT_NO_FATAL_FAILURE(PressFor(main_, "h", "<<REG FIN>>"));
  const std::string results = folder_->DataFolder + "ORDAXcarRegRes.txt";
  ASSERT_TRUE(WaitUntil([&] { return ReadLines(results).size() == 2; }, test::kTimeOut))
      << "no zone row";
  EXPECT_EQ(ReadLines(results).at(1).substr(0, 2), "1,");
  EXPECT_EQ(Newest(RecoveryLog(), "<<REG FIN>>")->Lines.at(0).substr(0, 4), "No.1");
}

// The companion's reading of the track feed while the car runs: a record a
// three-second slot, each with the phase of that moment: armed before the
// start, running in the stage and the recce, else the liaison.
void CarDayTest::FeedWhileRunning() {
  QProcess dumper;
  dumper.start(ORDAX_FEEDVIEW_PATH,
               {"--name", QString::fromStdString(folder_->FeedName), "--dump"});
  ASSERT_TRUE(dumper.waitForFinished(10000));
  ASSERT_EQ(dumper.exitCode(), 0) << dumper.readAllStandardError().toStdString();
  FeedDump dump;
  ASSERT_TRUE(ParseDump(dumper.readAllStandardOutput().toStdString(), dump));
  EXPECT_EQ(dump.Header["Capacity"], 28800);
  ASSERT_EQ(dump.Header["records"], dump.Header["WriteIndex"]);
  ASSERT_GE(dump.Records.size(), 5u);
  const std::vector<LogEntry> log = RecoveryLog();
  auto timeOf = [&](const char* tag) {
    return ClockSeconds(Split(Newest(log, tag)->Lines.at(0), ' ').at(0));
  };
  const double finish = timeOf("<<SS FIN>>");
  const double recceFrom = timeOf("<<RECC STA>>");
  const double recceTo = timeOf("<<REC FIN>>");
  std::set<int> phases;
  for (std::size_t k = 0; k < dump.Records.size(); ++k) {
    const FeedLine& r = dump.Records[k];
    SCOPED_TRACE("record " + std::to_string(k));
    EXPECT_TRUE(OnTheDrive(r.Lat, r.Lon)) << r.Lat << ", " << r.Lon;
    if (k > 0) {
      EXPECT_GT(r.Time / 3, dump.Records[k - 1].Time / 3);
    }
    // The feed may read the first fix of the start minute before the refresh
    // tick has started the stage.
    if (r.Phase == 1) {
      EXPECT_LE(r.Time, ssStart_ * 60);
    }
    if (r.Phase == 2) {
      EXPECT_TRUE((r.Time >= ssStart_ * 60 && r.Time <= finish + 1) ||
                  (r.Time >= recceFrom - 1 && r.Time <= recceTo + 1))
          << r.Time;
    }
    phases.insert(r.Phase);
  }
  // The car moves off as the stage starts: it stood while armed, and no
  // record may have come of that.
  EXPECT_TRUE(phases.count(0) && phases.count(2)) << "no record of the liaison or the stage";
  // The header names the newest record's minute; a record written while the
  // dump read may be a minute on.
  const long last = dump.Header["LastHour"] * 60 + dump.Header["LastMinute"];
  EXPECT_GE(last, dump.Records.back().Time / 60);
  EXPECT_LE(last, dump.Records.back().Time / 60 + 1);
}

// The close, refused every time while the companion's window is up: a notice,
// which Y does not answer and OK does, and the program runs on.
void CarDayTest::CloseAgainstTheCompanion() {
  QProcess companion;
  companion.start(ORDAX_FEEDVIEW_PATH, {"--name", QString::fromStdString(folder_->FeedName)});
  const xcb_window_t viewer = WaitShown(kCompanionCaption, 20s);
  ASSERT_NE(viewer, 0u) << "the companion's window never showed";
  for (int attempt = 0; attempt < 2; ++attempt) {
    x_->RequestClose(main_);
    const xcb_window_t notice = WaitShown(kDialogCaption, test::kTimeOut);
    ASSERT_NE(notice, 0u) << "the close said nothing";
    Keys(notice, {"y"});
    PumpFor(500ms);
    ASSERT_TRUE(car_->Running()) << "closed with the companion open";
    ASSERT_FALSE(NoDialog());
    Keys(notice, {"Return"});
    ASSERT_TRUE(WaitUntil([&] { return NoDialog(); }, test::kTimeOut));
  }
  x_->RequestClose(viewer);
  ASSERT_TRUE(companion.waitForFinished(10000)) << "the companion did not close";
}

// The question: Cancel keeps the program and its refresh running, Yes ends it.
void CarDayTest::CloseWithYes() {
  const QPoint clock = At(main_, 7, 7);
  x_->RequestClose(main_);
  const xcb_window_t cancelled = WaitShown(kDialogCaption, test::kTimeOut);
  ASSERT_NE(cancelled, 0u) << "no question";
  Keys(cancelled, {"Escape"});
  ASSERT_TRUE(WaitUntil([&] { return NoDialog(); }, test::kTimeOut));
  ASSERT_TRUE(car_->Running());
  const QImage shown = Grab(clock, 200, 50);
  EXPECT_TRUE(WaitUntil([&] { return Grab(clock, 200, 50) != shown; }, 5s))
      << "the clock stopped after Cancel";

  x_->RequestClose(main_);
  const xcb_window_t question = WaitShown(kDialogCaption, test::kTimeOut);
  ASSERT_NE(question, 0u) << "no question";
  const auto yes = std::chrono::steady_clock::now();
  Keys(question, {"y"});
  ASSERT_EQ(car_->WaitEnd(30s), 0) << car_->Output();
  RecordProperty("exit_ms", static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                 std::chrono::steady_clock::now() - yes)
                                                 .count()));
  car_.reset();
}

// What the day left in the data folder.
void CarDayTest::DayFiles() {
  const std::string& data = folder_->DataFolder;
  EXPECT_FALSE(fs::exists(RecoveryFolder::In(data))) << "the recovery copy stayed";
  EXPECT_FALSE(fs::exists("/dev/shm" + folder_->FeedName)) << "the feed's block stayed";

  const std::vector<std::string> logs = FilesLike(data, "log", ".txt");
  ASSERT_EQ(logs.size(), 1u);
  dayLog_ = logs[0];
  const std::vector<LogEntry> log = Entries(ReadLines(data + dayLog_));
  std::vector<std::string> tags;
  for (auto e = log.rbegin(); e != log.rend(); ++e) {
    if (e->Tag != "<<MAP>>") tags.push_back(e->Tag);
  }
  EXPECT_EQ(tags, (std::vector<std::string>{"<<TC>>", "<<SS>>", "<<SS STA>>", "<<MARK>>",
                                            "<<MARK>>", "<<MARK>>", "<<SS FIN>>", "<<TC>>",
                                            "<<RECC STA>>", "<<REC FIN>>", "<<REG STA>>",
                                            "<<REG(replace)>>", "<<REG FIN>>"}));
  // Those of TC, SS start, the key, finish, recce start, the key, recce finish.
  EXPECT_EQ(Count(log, "<<MAP>>"), 7);

  // The results row: the stage time the finish logged, and the stage's path.
  const std::vector<std::string> rows = ReadLines(results_);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], "No.,Time,Total,Dist,AVE,MAX,Note");
  const std::vector<std::string> row = Split(rows[1], ',');
  ASSERT_EQ(row.size(), 7u) << rows[1];
  EXPECT_EQ(row[0], "1");
  EXPECT_EQ(row[1], Split(Newest(log, "<<SS FIN>>")->Lines.at(0), ' ').at(1));
  EXPECT_EQ(row[2], row[1]);
  EXPECT_GE(ClockSeconds(row[1]), kStageSeconds);
  EXPECT_GT(std::stod(row[3]), 0.05);
  EXPECT_EQ(FilesLike(data, "SS", ".dtb"), std::vector<std::string>{row[6]});
  const std::vector<PathRecord> stage = ReadRecords(data + row[6]);
  ASSERT_GE(stage.size(), 10u);
  for (std::size_t k = 0; k < stage.size(); ++k) {
    EXPECT_TRUE(OnTheDrive(static_cast<double>(stage[k].Lat), static_cast<double>(stage[k].Lon)));
    if (k > 0) {
      EXPECT_GE(stage[k].Trip, stage[k - 1].Trip);
    }
  }
  EXPECT_NEAR(static_cast<double>(stage.back().Trip), std::stod(row[3]), 0.011);

  // The recce's reference path, named after its first point.
  const std::string reference = FilesLike(data, "PTH_", ".dtb").at(0);
  const std::vector<PathRecord> recce = ReadRecords(data + reference);
  ASSERT_GE(recce.size(), 10u);
  char name[64];
  std::snprintf(name, sizeof name, "PTH_%.9d%.10lld.dtb", static_cast<int>(recce[0].Lat * 1e7),
                static_cast<long long>(recce[0].Lon * 1e7));
  EXPECT_EQ(reference, name);

  // The marks where the log put them, oldest first.
  for (auto e = log.rbegin(); e != log.rend(); ++e) {
    if (e->Tag == "<<MARK>>") marked_.push_back(LinkPosition(*e));
  }
  EXPECT_EQ(ReadLines(data + "ORDAXcarMark.txt"), marked_);

  // The day track: one record a second of the drive, all of it on the road.
  const std::vector<std::string> tracks = FilesLike(data, "QZ", ".dtb");
  ASSERT_EQ(tracks.size(), 1u);
  const std::vector<PathRecord> day = ReadRecords(data + tracks[0]);
  ASSERT_GE(day.size(), 30u);
  for (std::size_t k = 0; k < day.size(); ++k) {
    EXPECT_TRUE(OnTheDrive(static_cast<double>(day[k].Lat), static_cast<double>(day[k].Lon)));
    if (k == 0) continue;
    EXPECT_NEAR((day[k].Time - day[k - 1].Time) * 86400, 1, 0.01) << "record " << k;
    EXPECT_GE(day[k].Trip, day[k - 1].Trip);
  }
  EXPECT_EQ(ReadLines(folder_->Settings).at(7), data);
}

// A kill in the middle of the next run, at a random moment while marks are
// logged and copied: every file that was whole before it is still there as it
// was, the copy is whole, and the start after writes it out as the usual files.
void CarDayTest::KillAndRestart() {
  const std::string& data = folder_->DataFolder;
  std::map<std::string, std::string> whole;
  for (const auto& entry : fs::directory_iterator(data)) {
    whole[entry.path().string()] = ReadBytes(entry.path().string());
  }
  whole[folder_->Settings] = ReadBytes(folder_->Settings);
  std::mt19937 random(std::random_device{}());
  const auto moment = std::chrono::milliseconds(std::uniform_int_distribution<>(0, 2500)(random));
  RecordProperty("kill_after_ms", static_cast<int>(moment.count()));
  // Every failure from here on names the moment, so that it can be tried again.
  SCOPED_TRACE("killed " + std::to_string(moment.count()) + " ms after the first mark");
  {
    CarProcess killed(*folder_, args_, dir_.File("killed.out"), Zone());
    const xcb_window_t window = WaitShown(kCaption, 30s);
    ASSERT_NE(window, 0u) << killed.Output();
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (!WaitLogged("<<MARK>>", 1, 1s)) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "no mark in the second run";
      Keys(window, {"space"});
    }
    const auto killAt = std::chrono::steady_clock::now() + moment;
    while (std::chrono::steady_clock::now() < killAt) {
      Keys(window, {"space"});
      std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
          600ms, killAt - std::chrono::steady_clock::now()));
    }
    ASSERT_EQ(killed.End(SIGKILL), 128 + SIGKILL);
  }
  for (const auto& [path, bytes] : whole) {
    EXPECT_EQ(ReadBytes(path), bytes) << path << " changed by the killed run";
  }
  const std::string copy = RecoveryFolder::In(data);
  const std::vector<LogEntry> copied = RecoveryLog();
  const int killedMarks = Count(copied, "<<MARK>>");
  ASSERT_GE(killedMarks, 1);
  // Each entry whole, down to its map link.
  for (const LogEntry& e : copied) {
    if (e.Tag != "<<MARK>>") continue;
    const std::vector<std::string> at = Split(LinkPosition(e), ',');
    ASSERT_EQ(at.size(), 2u);
    EXPECT_TRUE(OnTheDrive(std::stod(at[0]), std::stod(at[1])));
  }
  EXPECT_EQ(ReadBytes(copy + std::string(RecoveryFolder::kDayTrack)).size() % PathRecord::kFileSize,
            0u);

  {
    CarProcess next(*folder_, {"--report-first-frame"}, dir_.File("next.out"), Zone());
    ASSERT_TRUE(
        WaitUntil([&] { return next.Output().find("first-frame") != std::string::npos; }, 30s))
        << next.Output();
    ASSERT_EQ(next.End(SIGTERM), 0);
  }
  EXPECT_FALSE(fs::exists(copy));
  std::vector<LogEntry> restored;
  bool toldSo = false;
  for (const std::string& name : FilesLike(data, "log", ".txt")) {
    if (name == dayLog_) continue;
    const std::vector<std::string> lines = ReadLines(data + name);
    for (const std::string& line : lines) {
      toldSo = toldSo || line.rfind(std::string(kRestoredText), 0) == 0;
    }
    if (Count(Entries(lines), "<<MARK>>") > 0) restored = Entries(lines);
  }
  EXPECT_TRUE(toldSo) << "the Log page was not told of the restored files:\n" << Listing(data);
  EXPECT_EQ(Count(restored, "<<MARK>>"), killedMarks);
  const std::vector<std::string> marks = ReadLines(data + "ORDAXcarMark.txt");
  ASSERT_EQ(marks.size(), marked_.size() + static_cast<std::size_t>(killedMarks));
  EXPECT_TRUE(std::equal(marked_.begin(), marked_.end(), marks.begin()));
  EXPECT_EQ(FilesLike(data, "QZ", ".dtb").size(), 2u);
}

TEST_F(CarDayTest, ADayByKeysLeavesItsFilesAndAKillLaterLosesNoneOfThem) {
  ASSERT_NO_FATAL_FAILURE(StartTwice());
  ASSERT_NO_FATAL_FAILURE(TimeControl());
  ASSERT_NO_FATAL_FAILURE(Stage());
  ASSERT_NO_FATAL_FAILURE(Recce());
  ASSERT_NO_FATAL_FAILURE(RegularityZone());
  ASSERT_NO_FATAL_FAILURE(FeedWhileRunning());
  ASSERT_NO_FATAL_FAILURE(CloseAgainstTheCompanion());
  ASSERT_NO_FATAL_FAILURE(CloseWithYes());
  ASSERT_NO_FATAL_FAILURE(DayFiles());
  ASSERT_NO_FATAL_FAILURE(KillAndRestart());
}

}  // namespace
}  // namespace ordax::test
