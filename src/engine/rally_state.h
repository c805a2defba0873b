#pragma once

#include <array>
#include <mutex>
#include <string>

#include "engine/types.h"
#include "platform/clock.h"

namespace ordax {

// The values of SsPhase, RegPhase and ReccOn. The fields stay numbers: the track feed's
// records and the replay's "set" carry them as such.
inline constexpr Integer kSsLiaison = 0;  // no stage armed or running
inline constexpr Integer kSsArmed = 1;    // the start minute is set; the tick starts it
inline constexpr Integer kSsRunning = 2;
inline constexpr Integer kRegNone = 0;   // no regularity zone waiting or running
inline constexpr Integer kRegArmed = 1;  // the start minute is set; the tick starts it
inline constexpr Integer kRegRunning = 2;
inline constexpr Integer kReccOff = 0;
inline constexpr Integer kReccRunning = 1;  // a recce run records its path

// Below this a speed reads 0 km/h, as a standing receiver's position wanders.
inline constexpr Extended kStandstillKmh = 2.0L;
// The step of every fix while "Simulate" is on, in km.
inline constexpr Extended kSimulatedStepKm = 0.0025L;
// Trip wraps back by this many km once it is above it.
inline constexpr Extended kTripWrapKm = 100;

// The fields of the rally state: clock, fix, meters, stage, time control and
// pending requests. Plain and copyable, so that a reader can take a snapshot
// under FixLock and format or draw from it after releasing the lock.
struct RallyData {
  // 1. Clock and fix
  Word GpsHour = 0;
  Word GpsMin = 0;
  Word GpsSec = 0;
  Extended GpsSecFrac = 0;
  Extended GpsTime = 0;
  Integer TimeZoneBias = 9;
  bool ClockSetRequest = false;
  bool FixValid = false;
  Extended GpsLat = 0;
  Extended GpsLon = 0;
  std::string GpsNs;
  std::string GpsEw;
  // What the map link of the current position is made of, kept from the latest
  // $GPRMC. Every fix changes it and it is read only when shown or opened, so
  // CurPosUrl() (engine/map_link.h) builds the text then.
  struct CurPosSource {
    bool Set = false;  // no $GPRMC yet: no link
    std::string Base;  // scheme and host of the map service
    Extended Lat = 0;
    Extended Lon = 0;
    Word Hour = 0;
    Word Min = 0;
    Word Sec = 0;
    Timestamp Now = 0;  // PC time of the fix: the link's date
  };
  CurPosSource CurPos;
  Extended GpsSpeed = 0;
  Extended GpsHeading = 0;
  std::string GpsMode;
  Integer GpsSats = 0;
  Extended GpsAlt = 0;
  bool GpsAltNew = false;

  // 2. Link and fix status
  bool GpsConnected = false;
  // The open receiver went away (unplugged); the link waits for it to come
  // back. GpsConnected stays raised meanwhile, so the commands stay usable.
  bool GpsLinkLost = false;
  bool FirstFix = true;
  bool NewFix = false;

  // 3. Fix-to-fix geometry
  Timestamp FixTime = 0;
  Timestamp PrevFixTime = 0;
  Extended FixLat = 0;
  Extended FixLon = 0;
  Extended PrevFixLat = 0;
  Extended PrevFixLon = 0;
  Extended StepDLat = 0;
  Extended StepDLon = 0;
  Extended StepDist = 0;
  Extended EarthRadius = 6367444.5L;
  struct LatLon {
    Extended Lat = 0;
    Extended Lon = 0;
  };
  static constexpr int kRecentPosSize = 512;
  std::array<LatLon, kRecentPosSize> RecentPos{};
  Integer RecentPosIndex = 0;
  Integer RecentPosCount = 0;

  // 4. Count direction and trip meters
  Integer CountDir = 1;
  Extended Trip = 0;
  Extended Trip1 = 0;
  Extended Trip2 = 0;
  Extended TotalTrip1 = 0;
  Extended TotalTrip2 = 0;
  Extended MapTrip = 0;
  Extended MapTripStack = 0;
  Extended MapTrgDist = 0;
  Extended MapK = 1.0L;
  Integer ReccOn = kReccOff;
  Extended ReccTrip = 0;

  // 5. Special stage
  bool FiaRules = false;
  Integer SsPhase = kSsLiaison;
  Extended SsStartTime = 0;
  Integer SsStartHour = 0;
  Integer SsStartMin = 0;
  Extended SsStartLat = 0;
  Extended SsStartLon = 0;
  Extended SsTime = 0;
  Extended SsFinTime = 0;
  Extended SsFinLat = 0;
  Extended SsFinLon = 0;
  Extended SsDist = 0;
  Extended SsTrip = 0;
  Extended SsAve = 0;
  Extended SsMaxSpd = 0;
  Extended SsMaxSpdTrip = 0;
  Extended SsMaxSpdTime = 0;
  Extended SsMaxSpdLat = 0;
  Extended SsMaxSpdLon = 0;
  std::string SsPathFileName;

  // 6. Time control
  Extended TcStartTime = 0;
  Integer TcStartHour = 0;
  Integer TcStartMin = 0;
  Extended TcTime = 0;
  Integer TcTimeHour = 0;
  Integer TcTimeMin = 0;
  Extended TcDueTime = 0;
  Integer TcDueHour = 0;
  Integer TcDueMin = 0;
  Extended TcElapsed = 0;
  Extended TcDist = 0;
  Extended TcTrip = 0;
  Extended TcTrgAve = 0;

  // 7. Map point and mark
  Extended MapLat = 0;
  Extended MapLon = 0;
  Extended MarkLat = 0;
  Extended MarkLon = 0;
  Extended MarkSsTrip = 0;
  Extended MarkTcTrip = 0;
  Extended MarkMapTrip = 0;

  // 8. Pending user events, each with the PC time of its press
  bool SsFinRequest = false;
  Timestamp SsFinPressTime = 0;
  bool MarkRequest = false;
  Timestamp MarkPressTime = 0;
  bool MapRequest = false;
  Timestamp MapPressTime = 0;
  bool TripRequest = false;
  Timestamp TripPressTime = 0;
  bool ReccFinRequest = false;
  Timestamp ReccFinPressTime = 0;

  // 9. Display countdowns
  Integer SsPanelCount = 0;
  Integer TcPanelCount = 0;
  Integer MapPanelCount = 0;
  Integer MarkButtonCount = 0;
  Integer TripButtonCount = 0;
  Integer ReccStaButtonCount = 0;
  Integer ReccFinButtonCount = 0;

  // 10. Path bookkeeping
  Integer PathCount = 0;
  bool PathSaveRequest = false;
  std::string PathKind;
  Extended StageMapScale = 500;

  // The "Simulate" check box of the GPS page, read once per $GPRMC.
  bool CheckBoxTest = false;

  // 11. Regularity zone (regularity/reg_zone.h)
  Integer RegPhase = kRegNone;
  Extended RegStartTime = 0;  // seconds since midnight
  Integer RegStartHour = 0;
  Integer RegStartMin = 0;
  Extended RegTime = 0;   // zone time, seconds
  Extended RegTrip = 0;   // zone distance, road-book km: the counted step / MapK
  Extended RegIdeal = 0;  // ideal time at RegTrip, seconds
  Extended RegDiff = 0;   // RegIdeal - RegTime: + ahead, - behind
  Integer RegNo = 0;      // the last finished zone's row in the results file
};

// The one shared rally state: the fields plus the lock that guards them. The
// application owns a single instance and passes it by reference; every access
// from more than one thread happens under FixLock.
struct RallyState : RallyData {
  RallyState() = default;
  RallyState(const RallyState&) = delete;
  RallyState& operator=(const RallyState&) = delete;

  // A copy of the fields; take it with the lock held.
  RallyData Snapshot() const { return static_cast<const RallyData&>(*this); }

  std::mutex FixLock;
};

// Proof that FixLock is held: only locking makes one. A function that must run
// with the lock held takes `const FixGuard&`; one that takes the lock itself
// takes none, so holding the lock and calling it does not compile by accident.
// The mutex is not recursive: locking twice on one thread aborts with a message
// instead of hanging the car.
class [[nodiscard]] FixGuard {
 public:
  explicit FixGuard(RallyState& s);
  ~FixGuard();
  FixGuard(const FixGuard&) = delete;
  FixGuard& operator=(const FixGuard&) = delete;

  RallyState& State() const { return s_; }

 private:
  RallyState& s_;
  const RallyState* outer_;
};

// What program start does to the fresh rally state before anything else reads
// it: the operating system's time-zone bias, and the TC start at the PC clock's
// current hour and minute.
void InitRallyStateAtStartup(const FixGuard& g, Clock& clock);

}  // namespace ordax
