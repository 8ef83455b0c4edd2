# Makes the Linux player package: the player, its start script (both mode
# 0755) and its skins, zipped with the folder's contents at the top.
# -DPLAYER=<program> -DSTART=<start.sh> -DSKINS=<skins folder> -DSTAGE=<work folder> -DOUTPUT=<zip>
file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE})
file(COPY ${PLAYER} ${START} DESTINATION ${STAGE}
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
file(COPY ${SKINS} DESTINATION ${STAGE} FOLLOW_SYMLINK_CHAIN PATTERN make_pictures.py EXCLUDE)
get_filename_component(player_name ${PLAYER} NAME)
# Zipped beside its place and moved there whole: an editor that looks at
# the folder meanwhile never finds half a package.
get_filename_component(output_dir ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${output_dir})
file(REMOVE ${OUTPUT}.part)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${OUTPUT}.part --format=zip ${player_name} start.sh skins
                WORKING_DIRECTORY ${STAGE} RESULT_VARIABLE zipped)
if(NOT zipped EQUAL 0)
  file(REMOVE ${OUTPUT}.part)
  message(FATAL_ERROR "the player package could not be zipped")
endif()
file(RENAME ${OUTPUT}.part ${OUTPUT})
