# Runs one recorded-data case through ordax-replay and compares the output with
# its golden file, or rewrites the golden with -DREGEN=ON.
#   REPLAY, DIFF      the tool and the comparison program
#   NMEA              the input log (written first when DRIVEGEN is given)
#   ARGS              replay options, separated by "|"
#   DRIVEGEN, DRIVE_ARGS  optional: generate NMEA with ordax-drivegen first
#   EXPECTED, ACTUAL  the golden file and where the output goes
cmake_minimum_required(VERSION 3.22)

# Map links must not depend on the caller's environment.
unset(ENV{ORDAX_MAP_BASE_URL})

# The real captures live outside the project: a clone without them skips their
# cases (the test's SKIP_REGULAR_EXPRESSION matches this line).
if(NOT DRIVEGEN)
  get_filename_component(nmea_dir "${NMEA}" DIRECTORY)
  if(NOT IS_DIRECTORY "${nmea_dir}")
    message(STATUS "skipped: real NMEA captures not found: no folder ${nmea_dir}")
    return()
  endif()
endif()

string(REPLACE "|" ";" replay_args "${ARGS}")
get_filename_component(actual_dir "${ACTUAL}" DIRECTORY)
file(MAKE_DIRECTORY "${actual_dir}")

if(DRIVEGEN)
  string(REPLACE "|" ";" drive_args "${DRIVE_ARGS}")
  execute_process(COMMAND "${DRIVEGEN}" ${drive_args} --output "${NMEA}"
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "ordax-drivegen failed (${rc}): ${err}")
  endif()
endif()

execute_process(COMMAND "${REPLAY}" ${replay_args} "${NMEA}"
                OUTPUT_FILE "${ACTUAL}" ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "ordax-replay failed (${rc}): ${err}")
endif()
# A warning here means an action was never reached: the case is broken.
if(NOT err STREQUAL "")
  message(FATAL_ERROR "ordax-replay complained: ${err}")
endif()

if(REGEN)
  file(COPY_FILE "${ACTUAL}" "${EXPECTED}")
  message(STATUS "rewrote ${EXPECTED}")
  return()
endif()

execute_process(COMMAND "${DIFF}" "${EXPECTED}" "${ACTUAL}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${ACTUAL} differs from ${EXPECTED}. If the change is meant, "
                      "build the target regen-goldens and say why in the commit.")
endif()
