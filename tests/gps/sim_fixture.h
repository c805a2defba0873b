#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "link_rig.h"
#include "qt_pump.h"
#include "sim_process.h"
#include "support/scratch_folder.h"

namespace ordax::test {

using namespace std::chrono_literals;

// Where the simulator reports its standing fix, as the engine reads it back.
constexpr double kStandLat = 35.30125;
constexpr double kStandLon = 137.1025;

// Simulated receivers in a folder of their own, and the link wired to them.
class SimFixture : public testing::Test {
 protected:
  // Starts a simulator whose device appears as `name` in the folder.
  SimProcess& StartSim(const std::string& name, std::vector<std::string> args = {}) {
    sims_.push_back(
        std::make_unique<SimProcess>(dir_.File(name), dir_.File(name + ".log"), std::move(args)));
    EXPECT_TRUE(sims_.back()->Started()) << "ordax-gpssim did not start: " << name;
    return *sims_.back();
  }
  // Starts a simulator whose device appears as `name`, logging to `log`: a
  // second device under a name another one had.
  SimProcess& StartSimAt(const std::string& name, const std::string& log,
                         std::vector<std::string> args) {
    sims_.push_back(std::make_unique<SimProcess>(dir_.File(name), dir_.File(log), std::move(args)));
    EXPECT_TRUE(sims_.back()->Started()) << "ordax-gpssim did not start: " << name;
    return *sims_.back();
  }
  std::string Port(const std::string& name) const { return dir_.File(name); }
  LinkRig& MakeRig(std::vector<std::string> ports) {
    rig_ = std::make_unique<LinkRig>(std::move(ports));
    return *rig_;
  }
  LinkRig& MakeRig(PortScan scan) {
    rig_ = std::make_unique<LinkRig>(std::move(scan));
    return *rig_;
  }
  // Clicks "open" and runs the event loop until the sequence has settled.
  bool ConnectAndWait(std::chrono::milliseconds timeout = 15s) {
    rig_->sequence.ButtonGpsClick();
    return PumpUntil([this] { return rig_->Connected() || !rig_->view.messages.empty(); },
                     timeout) &&
           rig_->Connected();
  }
  double Lat() {
    const FixGuard guard(rig_->state);
    return static_cast<double>(rig_->state.GpsLat);
  }
  double Lon() {
    const FixGuard guard(rig_->state);
    return static_cast<double>(rig_->state.GpsLon);
  }

  ScratchFolder dir_;
  std::vector<std::unique_ptr<SimProcess>> sims_;
  // Declared last so it goes first: the link closes before its simulators end.
  std::unique_ptr<LinkRig> rig_;
};

}  // namespace ordax::test
