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
  # The guide in the other language is one of those pages; its own links
  # come along too.
  get_filename_component(guide_dir "${GUIDE}" DIRECTORY)
  set(pages "${GUIDE}")
  set(seen "${GUIDE}")
  while(pages)
    list(POP_FRONT pages page)
    file(READ "${page}" guide_text)
    string(REGEX MATCHALL "(src|href)=\"[^\":#?]+\"" links "${guide_text}")
    foreach(link IN LISTS links)
      string(REGEX REPLACE "^(src|href)=\"([^\"]+)\"$" "\\2" name "${link}")
      set(linked "${guide_dir}/${name}")
      if(EXISTS "${linked}" AND NOT IS_DIRECTORY "${linked}" AND NOT linked IN_LIST seen)
        list(APPEND seen "${linked}")
        get_filename_component(sub "${name}" DIRECTORY)
        file(COPY "${linked}" DESTINATION "${DIST_DIR}/${sub}")
        if(name MATCHES "\\.html$")
          list(APPEND pages "${linked}")
        endif()
      endif()
    endforeach()
  endwhile()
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
