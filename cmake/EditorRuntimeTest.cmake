# Runs the real editor from a copy of its runtime folder whose template script
# stores a setting, on the display of the test run, and ends it with SIGTERM
# after a few seconds as a desktop's log-out would: the log must show the data
# side's start (definition tables sorted, valid links loaded), teseditor.ini
# must hold the stored setting and the editor must end with 0.
# cmake -DPROGRAM=<tesedit> -DRUNTIME=<runtime folder> -DWORK=<scratch folder> -P EditorRuntimeTest.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/home")
# A copy with the links resolved, so the changed script stays in the copy.
execute_process(COMMAND cp -rL "${RUNTIME}" "${WORK}/runtime" RESULT_VARIABLE copied)
if(NOT copied EQUAL 0)
  message(FATAL_ERROR "could not copy ${RUNTIME}")
endif()
get_filename_component(program_name "${PROGRAM}" NAME)
file(WRITE "${WORK}/runtime/lua/createTemplate.lua" "cfgInt('Test/Answer', 42)\n")
# Mesa keeps three allocations of its software driver for the process's life;
# SDL unloads the driver before the leak check, which then cannot name it. The
# editor's own leaks are checked by its libraries' tests.
execute_process(COMMAND "${CMAKE_COMMAND}" -E env "XDG_DATA_HOME=${WORK}/home" TESSARLINE_NO_MESSAGE_BOX=1
                        "ASAN_OPTIONS=$ENV{ASAN_OPTIONS}:detect_leaks=0"
                        SDL_AUDIODRIVER=dummy timeout --preserve-status -s TERM 8 "${WORK}/runtime/${program_name}"
                RESULT_VARIABLE status TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${program_name} ended with ${status}, not 0")
endif()
set(folder "${WORK}/home/Tessarline Editor")
file(READ "${folder}/teseditor.log" log)
foreach(line "Finished sorting action parts." "Loading valid links..." "Successfully loaded 'xml/validlinks.xml'.")
  string(FIND "${log}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the log does not say \"${line}\":\n${log}")
  endif()
endforeach()
foreach(line "Failed to" "Could not" "Invalid")
  string(FIND "${log}" "${line}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the log reports a failure (\"${line}\"):\n${log}")
  endif()
endforeach()
file(READ "${folder}/teseditor.ini" ini)
string(REGEX MATCH "\\[Test\\][\r\n]+Answer=42" stored "${ini}")
if(NOT stored)
  message(FATAL_ERROR "teseditor.ini does not hold Test/Answer=42:\n${ini}")
endif()
