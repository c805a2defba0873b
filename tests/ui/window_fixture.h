#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <chrono>
#include <memory>
#include <string>

#include "../gps/qt_pump.h"
#include "engine/engine_fixture.h"
#include "platform/clock.h"
#include "scripted_dialogs.h"
#include "session/trip_session.h"
#include "support/scratch_folder.h"
#include "ui/form_main.h"
#include "ui/panel_label.h"

namespace ordax::test {

using namespace std::chrono_literals;

// A window on a session of its own: a program folder in a fresh temporary
// folder, a PC clock the test sets, and scripted dialogs.
class WindowFixture : public ::testing::Test {
 protected:
  void SetUp() override { Open(); }

  void Open() {
    window_.reset();
    session_ = std::make_unique<TripSession>(clock_, dialogs_, "https://maps.example");
    session_->StartUp(dir_.Path());
    window_ = std::make_unique<FormMain>(*session_, FormMain::Options{}, &dialogs_);
  }

  template <typename W = QWidget>
  W* Find(const char* name) const {
    W* w = window_->findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << "no control " << name;
    return w;
  }
  std::string Caption(const char* name) const {
    if (auto* label = window_->findChild<QLabel*>(name)) return label->text().toStdString();
    if (auto* button = window_->findChild<QAbstractButton*>(name)) {
      return button->text().toStdString();
    }
    ADD_FAILURE() << "no captioned control " << name;
    return {};
  }
  void Click(const char* name) { QTest::mouseClick(Find(name), Qt::LeftButton); }
  void DoubleClick(const char* name) {
    QWidget* w = Find(name);
    QTest::mouseDClick(w, Qt::LeftButton);
  }
  void SelectPage(PageIndex page) { window_->PageControl1()->setCurrentIndex(page); }

  ScratchFolder dir_;
  ManualClock clock_{EncodeDateTime({2024, 5, 18, 9, 0, 0, 0}), -540};
  ScriptedDialogs dialogs_;
  std::unique_ptr<TripSession> session_;
  std::unique_ptr<FormMain> window_;
};

// The window with a receiver connected, in a zone of UTC, driven fix by fix.
class ConnectedWindowFixture : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    const FixGuard guard(session_->State());
    session_->State().TimeZoneBias = 0;
    session_->State().GpsConnected = true;
  }
  // A fix at local time `t` seconds of day, then one tick.
  void FixAndTick(double t, double knots = 40, long double lat = 35.5L) {
    clock_.Set(EncodeDate(2011, 5, 20) + t / 86400);
    session_->ProcessSentence(testing::Rmc(t, lat, 136.25L, knots, 90));
    window_->TimerCycleTimer();
  }
};

}  // namespace ordax::test
