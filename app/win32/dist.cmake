# Packs the Windows programs and the user guide into one zip, a folder that
# runs where it is unpacked. Run by the `dist` target:
#   cmake -DDIST_DIR=... -DZIP=... -DWINDOW=... -DCONVERT=... -DGUIDE=... -P dist.cmake
# The user guide goes in when the source tree has one.
file(REMOVE_RECURSE "${DIST_DIR}")
file(MAKE_DIRECTORY "${DIST_DIR}")
file(COPY "${WINDOW}" "${CONVERT}" DESTINATION "${DIST_DIR}")
if(EXISTS "${GUIDE}")
  file(COPY "${GUIDE}" DESTINATION "${DIST_DIR}")
  # The pictures and pages it links to, when they sit beside it.
  get_filename_component(guide_dir "${GUIDE}" DIRECTORY)
  file(READ "${GUIDE}" guide_text)
  string(REGEX MATCHALL "(src|href)=\"[^\":#?]+\"" links "${guide_text}")
  foreach(link IN LISTS links)
    string(REGEX REPLACE "^(src|href)=\"([^\"]+)\"$" "\\2" name "${link}")
    if(EXISTS "${guide_dir}/${name}" AND NOT IS_DIRECTORY "${guide_dir}/${name}")
      get_filename_component(sub "${name}" DIRECTORY)
      file(COPY "${guide_dir}/${name}" DESTINATION "${DIST_DIR}/${sub}")
    endif()
  endforeach()
else()
  message(STATUS "No user guide at ${GUIDE}; the zip holds the programs only")
endif()
get_filename_component(parent "${DIST_DIR}" DIRECTORY)
get_filename_component(folder "${DIST_DIR}" NAME)
file(REMOVE "${ZIP}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar cf "${ZIP}" --format=zip "${folder}"
                WORKING_DIRECTORY "${parent}" RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "Could not write ${ZIP}")
endif()
message(STATUS "Wrote ${ZIP}")
