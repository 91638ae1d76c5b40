# nm -C on each shipped file (EXECUTABLE and PROGRAM) shows none of the names that
# test code goes by: the doubles and recorders of the platform's testing
# library (TESTING), all in platform::test, the way they are put in place,
# and any recorder. The testing library itself must show such names, or the
# check would see nothing anywhere.
set(test_code_names
  "platform::test::"
  "StandIn<"
  "Service<[^>]*>::Replace\\("
  "[Rr]ecorder"
  "::Record\\(")
cmake_policy(SET CMP0007 NEW)
set(SHIPPED ${EXECUTABLE} ${PROGRAM})
list(JOIN test_code_names "|" pattern)

function(defined_symbols file out)
  execute_process(COMMAND ${NM} -C --defined-only ${file}
    OUTPUT_VARIABLE symbols ERROR_VARIABLE errors RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "nm failed on ${file}: ${errors}")
  endif()
  string(REPLACE ";" "\\;" symbols "${symbols}")
  string(REPLACE "\n" ";" symbols "${symbols}")
  set(${out} "${symbols}" PARENT_SCOPE)
endfunction()

defined_symbols(${TESTING} testing)
list(FILTER testing INCLUDE REGEX "${pattern}")
if(NOT testing)
  message(FATAL_ERROR "nm shows no test code even in ${TESTING}")
endif()

set(found "")
foreach(file ${SHIPPED})
  defined_symbols(${file} symbols)
  list(FILTER symbols INCLUDE REGEX "${pattern}")
  foreach(symbol ${symbols})
    string(APPEND found "\n  ${file}: ${symbol}")
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "test code in the shipped bundle:${found}")
endif()
list(LENGTH testing seen)
message(STATUS "no test code in ${SHIPPED} (${seen} symbols of it in the testing library)")
