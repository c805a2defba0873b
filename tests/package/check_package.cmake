# Checks what a car PC gets.
#   MODE=install: `cmake --install BUILD` into WORK holds every program of
#     PROGRAMS (comma-separated), the desktop entry with its icon and the
#     autostart entry, each entry starting a program that is installed.
#   MODE=deb: CPack's .deb of BUILD, made in WORK, holds the same under /usr and
#     depends on the fonts (and, with SHLIBDEPS and the window, on Qt's
#     libraries) and recommends xdg-utils; its changelog names its version.
#   MODE=lintian: lintian finds no error and no warning in the .deb in WORK
#     (skipped without lintian or without a .deb).
# Both also hold a manual page for every program and the copyright file.
cmake_policy(SET CMP0057 NEW)
string(REPLACE "," ";" programs "${PROGRAMS}")
set(files share/applications/ordax-car.desktop share/icons/hicolor/scalable/apps/ordax-car.svg
          share/ordax-car/autostart/ordax-car.desktop share/doc/ordax-car/README.md
          share/doc/ordax-car/copyright share/doc/ordax-car/changelog.gz)
foreach(program ${programs})
  list(APPEND files bin/${program} share/man/man1/${program}.1.gz)
endforeach()

if(MODE STREQUAL "lintian")
  find_program(LINTIAN lintian)
  if(NOT LINTIAN)
    message(STATUS "SKIPPED: lintian is not installed (scripts/setup installs it)")
    return()
  endif()
  file(GLOB debs ${WORK}/*.deb)
  if(NOT debs)
    message(STATUS "SKIPPED: package.deb made no .deb in ${WORK}")
    return()
  endif()
  execute_process(COMMAND ${LINTIAN} --fail-on error,warning ${debs}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "lintian ${debs} (${rc}):\n${out}${err}")
  endif()
  message(STATUS "lintian: no error, no warning\n${out}")
  return()
endif()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${ARGN} failed (${rc}):\n${out}${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

function(expect_exec entry wanted)
  file(STRINGS ${entry} exec REGEX "^Exec=")
  if(NOT exec STREQUAL "Exec=${wanted}")
    message(FATAL_ERROR "${entry}: ${exec}, not Exec=${wanted}")
  endif()
endfunction()

if(MODE STREQUAL "install")
  run(${CMAKE_COMMAND} --install ${BUILD} --prefix ${WORK}/usr)
  foreach(f ${files})
    if(NOT EXISTS ${WORK}/usr/${f})
      message(FATAL_ERROR "cmake --install put no ${f}")
    endif()
  endforeach()
  foreach(program ${programs})
    execute_process(COMMAND test -f ${WORK}/usr/bin/${program} -a -x ${WORK}/usr/bin/${program}
                    RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "bin/${program} is not an executable file")
    endif()
  endforeach()
  expect_exec(${WORK}/usr/share/applications/ordax-car.desktop "ordax-car")
  expect_exec(${WORK}/usr/share/ordax-car/autostart/ordax-car.desktop
              "ordax-car --fullscreen --open")
  message(STATUS "installed: ${files}")
elseif(MODE STREQUAL "deb")
  find_program(DPKG_DEB dpkg-deb)
  if(NOT DPKG_DEB)
    message(STATUS "SKIPPED: dpkg-deb is not installed, so no .deb can be made or read")
    return()
  endif()
  run(${CPACK} -G DEB --config ${BUILD}/CPackConfig.cmake -B ${WORK})
  file(GLOB debs ${WORK}/*.deb)
  list(LENGTH debs count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "CPack made ${count} packages: ${debs}")
  endif()
  run(${DPKG_DEB} --contents ${debs})
  set(contents "${out}")
  foreach(f ${files})
    string(FIND "${contents}" " ./usr/${f}\n" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "the .deb holds no /usr/${f}:\n${contents}")
    endif()
  endforeach()
  run(${DPKG_DEB} --field ${debs} Package Version Maintainer Depends Recommends Description)
  set(control "${out}")
  set(wanted "Package: ordax-car" "fonts-ipafont-gothic" "Recommends: xdg-utils" "<" "\n .\n")
  # The window's libraries, where the build has the window (not without Qt).
  if(SHLIBDEPS AND "ordax-car" IN_LIST programs)
    list(APPEND wanted "libqt6widgets6" "libxcb1")
  endif()
  foreach(w ${wanted})
    string(FIND "${control}" "${w}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "the .deb's control lacks ${w}:\n${control}")
    endif()
  endforeach()
  # The changelog's newest entry is this version.
  execute_process(COMMAND ${DPKG_DEB} --fsys-tarfile ${debs} OUTPUT_FILE ${WORK}/data.tar
                  RESULT_VARIABLE rc)
  file(ARCHIVE_EXTRACT INPUT ${WORK}/data.tar DESTINATION ${WORK}/data
       PATTERNS ./usr/share/doc/ordax-car/changelog.gz)
  execute_process(COMMAND gzip -dc ${WORK}/data/usr/share/doc/ordax-car/changelog.gz
                  OUTPUT_VARIABLE changelog RESULT_VARIABLE rc)
  string(REGEX MATCH "Version: ([^\n]*)" version "${control}")
  set(version "${CMAKE_MATCH_1}")
  if(NOT rc EQUAL 0 OR NOT changelog MATCHES "^ordax-car \\(${version}\\) ")
    message(FATAL_ERROR "the changelog's first entry is not version ${version}:\n${changelog}")
  endif()
  message(STATUS "${debs}:\n${control}")
endif()
