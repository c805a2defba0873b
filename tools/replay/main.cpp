// ordax-replay: runs NMEA files and scripted commands through the trip engine.

#include <iostream>
#include <string_view>
#include <vector>

#include "replay/replay_app.h"

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  ordax::SystemClock pcClock;
  const int status = ordax::RunReplay(args, std::cout, std::cerr, pcClock);
  std::cout.flush();
  return std::cout ? status : 1;
}
