# The platform's layers include only what lies below them, and X11 is spoken
# in one place. A file of platform/<layer>/ includes the platform's headers
# of its own layer or of those below it (start, core, widgets, x11, in that
# order; testing/ may include them all), and no file of the program outside
# platform/x11/ includes an xcb or X11 header or the X11 layer's own. Tests
# and benchmarks drive the X server as clients of their own and are left out.
cmake_policy(SET CMP0007 NEW)
set(layers start core widgets x11)
set(program_folders about app codebase controls launcher overlay platform resources)

set(found "")
foreach(folder ${program_folders})
  file(GLOB_RECURSE files RELATIVE ${SOURCE} ${SOURCE}/${folder}/*.h ${SOURCE}/${folder}/*.cpp)
  foreach(file ${files})
    file(STRINGS ${SOURCE}/${file} includes REGEX "^#include ")
    set(rank 99)
    if(file MATCHES "^platform/([a-z0-9]+)/")
      list(FIND layers ${CMAKE_MATCH_1} rank)
      if(rank EQUAL -1)
        set(rank 99)  # testing/
      endif()
    elseif(file MATCHES "^platform/")
      string(APPEND found "\n  ${file}: a file of the platform outside its layers")
    endif()
    foreach(line ${includes})
      if(line MATCHES "^#include [<\"](xcb|X11)/" AND NOT file MATCHES "^platform/x11/")
        string(APPEND found "\n  ${file}: ${line}")
      endif()
      if(line MATCHES "^#include \"platform/([a-z0-9]+)/")
        list(FIND layers ${CMAKE_MATCH_1} included)
        if(included GREATER rank OR (included EQUAL 3 AND NOT file MATCHES "^platform/x11/"))
          string(APPEND found "\n  ${file}: ${line}")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "includes across the platform's layers:${found}")
endif()
message(STATUS "each layer of the platform includes only those below it; X11 is spoken in platform/x11/ alone")
