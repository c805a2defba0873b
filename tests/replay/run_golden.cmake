# Runs one recorded-data case through ordax-replay and compares the output with
# its golden file, or rewrites the golden with -DREGEN=ON.
#   REPLAY, DIFF      the tool and the comparison program
#   NMEA              the input log (written first when DRIVEGEN is given)
#   ARGS              replay options, separated by "|"
#   DRIVEGEN, DRIVE_ARGS  optional: generate NMEA with ordax-drivegen first
#   DRIVE2_ARGS       optional: a second drive appended to the first
#   DATA, SEED        optional: run with a fresh data folder beside ACTUAL, SEED's
#                     files copied in; its file names, results table and the
#                     regularity zone's files (where there are any) are added to
#                     the output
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
  if(DRIVE2_ARGS)
    string(REPLACE "|" ";" drive2_args "${DRIVE2_ARGS}")
    execute_process(COMMAND "${DRIVEGEN}" ${drive2_args} --output "${NMEA}.2"
                    RESULT_VARIABLE rc ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "ordax-drivegen failed (${rc}): ${err}")
    endif()
    # Byte for byte: file(READ) and file(APPEND) lose the CR of each CR LF,
    # and the replay, like the car, takes no line that ends in LF alone.
    execute_process(COMMAND "${CMAKE_COMMAND}" -E cat "${NMEA}" "${NMEA}.2"
                    OUTPUT_FILE "${NMEA}.both" RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "joining the two drives failed (${rc})")
    endif()
    file(RENAME "${NMEA}.both" "${NMEA}")
    file(REMOVE "${NMEA}.2")
  endif()
endif()

# The data folder is named relative to the working folder, so that the file
# names the output shows do not depend on where the build lives.
get_filename_component(actual_name "${ACTUAL}" NAME_WE)
set(data_name "${actual_name}.data")
set(data_dir "${actual_dir}/${data_name}")
if(DATA)
  file(REMOVE_RECURSE "${data_dir}")
  file(MAKE_DIRECTORY "${data_dir}")
  if(SEED)
    file(GLOB seed_files "${SEED}/*")
    file(COPY ${seed_files} DESTINATION "${data_dir}")
  endif()
  list(PREPEND replay_args --data "${data_name}")
endif()

execute_process(COMMAND "${REPLAY}" ${replay_args} "${NMEA}"
                WORKING_DIRECTORY "${actual_dir}"
                OUTPUT_FILE "${ACTUAL}" ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "ordax-replay failed (${rc}): ${err}")
endif()
# A warning here means an action was never reached: the case is broken.
if(NOT err STREQUAL "")
  message(FATAL_ERROR "ordax-replay complained: ${err}")
endif()

if(DATA)
  file(GLOB data_files RELATIVE "${data_dir}" "${data_dir}/*")
  list(SORT data_files)
  set(listing "--- data folder\n")
  foreach(f ${data_files})
    file(SIZE "${data_dir}/${f}" size)
    string(APPEND listing "${f} ${size}\n")
  endforeach()
  string(APPEND listing "--- ORDAXcarDat.txt\n")
  if(EXISTS "${data_dir}/ORDAXcarDat.txt")
    file(READ "${data_dir}/ORDAXcarDat.txt" results)
    string(REPLACE "\r" "" results "${results}")
    string(APPEND listing "${results}")
  endif()
  # The regularity zone's files, where a run leaves them.
  foreach(name ORDAXcarReg.txt ORDAXcarRegRes.txt)
    if(EXISTS "${data_dir}/${name}")
      file(READ "${data_dir}/${name}" text)
      string(REPLACE "\r" "" text "${text}")
      string(APPEND listing "--- ${name}\n${text}")
    endif()
  endforeach()
  file(APPEND "${ACTUAL}" "${listing}")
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
