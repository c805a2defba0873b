# Compiles each call of format_calls.cpp on its own: the good one must build, and
# each bad one must fail on the named check rather than on anything else.
set(expect
    compiles
    FormatArgumentMissing
    FormatArgumentLeftOver
    FormatArgumentOfWrongKind
    FormatConversionUnknown)
list(LENGTH expect count)
math(EXPR last "${count} - 1")
foreach(call RANGE ${last})
  list(GET expect ${call} check)
  execute_process(
    COMMAND ${CXX} -std=c++20 -fsyntax-only -I${INCLUDE} -DCALL=${call} ${SOURCE}
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
  if(call EQUAL 0)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "the good call does not compile:\n${output}")
    endif()
  elseif(result EQUAL 0)
    message(FATAL_ERROR "call ${call} compiles, but ${check} should stop it")
  elseif(NOT output MATCHES "${check}")
    message(FATAL_ERROR "call ${call} fails, but not on ${check}:\n${output}")
  endif()
endforeach()
