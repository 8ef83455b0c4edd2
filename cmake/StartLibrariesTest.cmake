# Fails when the dynamic loader would map, at the program's start, a library
# that only some features need: those open it when first used
# (engine/platform/LibraryFunctions.h), and mapping them at the start was most
# of the time before the first frame.
# cmake -DPROGRAM=<file> -P StartLibrariesTest.cmake
execute_process(COMMAND "${CMAKE_COMMAND}" -E env LD_TRACE_LOADED_OBJECTS=1 "${PROGRAM}"
                OUTPUT_VARIABLE mapped RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the dynamic loader could not list the libraries of ${PROGRAM}: ${status}")
endif()
foreach(library avformat avcodec avutil swresample swscale assimp rsvg-2 cairo curl sodium zip)
  if(mapped MATCHES "lib${library}[.-][^\n]*")
    message(FATAL_ERROR "${PROGRAM} maps ${CMAKE_MATCH_0} at its start")
  endif()
endforeach()
