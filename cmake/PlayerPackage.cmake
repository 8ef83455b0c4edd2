# Makes the Linux player package: the player, its start script (both mode
# 0755), its skins and in "lib/" every library it needs beyond a desktop's
# base (DesktopBaseLibraries.cmake), those it links and those it opens at run
# time, with all they need in turn; zipped with the folder's contents at the
# top. The player's run path ($ORIGIN/lib, set when it is linked) finds them.
# -DPLAYER=<program> -DSTART=<start.sh> -DSKINS=<skins folder> -DSTAGE=<work folder> -DOUTPUT=<zip>
# -DOPENED=<sonames the player opens, comma-separated> -DBASE=<DesktopBaseLibraries.cmake>
include(${BASE})
file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE}/lib)
file(COPY ${PLAYER} ${START} DESTINATION ${STAGE}
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
file(COPY ${SKINS} DESTINATION ${STAGE} FOLLOW_SYMLINK_CHAIN PATTERN make_pictures.py EXCLUDE)

# The system's libraries by their sonames, as the loader's cache lists them.
execute_process(COMMAND /sbin/ldconfig -p OUTPUT_VARIABLE cache RESULT_VARIABLE listed)
if(NOT listed EQUAL 0)
  message(FATAL_ERROR "the loader's cache could not be listed")
endif()
string(REPLACE "," ";" opened "${OPENED}")
set(opened_paths)
foreach(soname ${opened})
  string(REPLACE "+" "\\+" pattern "${soname}")
  string(REPLACE "." "\\." pattern "${pattern}")
  if(NOT cache MATCHES "[\t ]${pattern} \\(libc6,x86-64[^)]*\\) => ([^\n]+)")
    message(FATAL_ERROR "the player opens ${soname}, which this system lacks")
  endif()
  list(APPEND opened_paths ${CMAKE_MATCH_1})
endforeach()
file(GET_RUNTIME_DEPENDENCIES
     EXECUTABLES ${PLAYER}
     LIBRARIES ${opened_paths}
     RESOLVED_DEPENDENCIES_VAR resolved
     UNRESOLVED_DEPENDENCIES_VAR unresolved
     PRE_EXCLUDE_REGEXES ${TES_DESKTOP_BASE_LIBRARIES}
     DIRECTORIES /lib/x86_64-linux-gnu /usr/lib/x86_64-linux-gnu /lib64 /usr/lib)
if(unresolved)
  message(FATAL_ERROR "libraries of the player not found: ${unresolved}")
endif()
# The opened libraries themselves go with what they need.
foreach(library ${resolved} ${opened_paths})
  get_filename_component(name ${library} NAME)
  file(REAL_PATH ${library} real)
  file(COPY_FILE ${real} ${STAGE}/lib/${name} ONLY_IF_DIFFERENT)
endforeach()

get_filename_component(player_name ${PLAYER} NAME)
# Zipped beside its place and moved there whole: an editor that looks at
# the folder meanwhile never finds half a package.
get_filename_component(output_dir ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${output_dir})
file(REMOVE ${OUTPUT}.part)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${OUTPUT}.part --format=zip ${player_name} start.sh skins lib
                WORKING_DIRECTORY ${STAGE} RESULT_VARIABLE zipped)
if(NOT zipped EQUAL 0)
  file(REMOVE ${OUTPUT}.part)
  message(FATAL_ERROR "the player package could not be zipped")
endif()
file(RENAME ${OUTPUT}.part ${OUTPUT})
