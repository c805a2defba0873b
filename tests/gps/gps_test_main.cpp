// The gps tests run inside a Qt event loop: the probe timer, the posted messages
// and the hand-over to the main thread all need one.
#include <gtest/gtest.h>

#include <QCoreApplication>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  QCoreApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
