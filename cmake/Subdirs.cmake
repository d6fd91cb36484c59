# zq_add_all_subdirs([EXCEPT folder ...]): adds every direct subfolder, in name order, so that a new
# stand-in or test folder joins the build by existing. A subfolder without a CMakeLists.txt is a
# configure error, so that none is left out unnoticed; EXCEPT names the folders that have no build
# of their own (shared headers, for example). Hidden folders (a tool's .cache) are passed over.
function(zq_add_all_subdirs)
  cmake_parse_arguments(ARG "" "" "EXCEPT" ${ARGN})
  set(here ${CMAKE_CURRENT_SOURCE_DIR})
  foreach(except ${ARG_EXCEPT})
    if(NOT IS_DIRECTORY ${here}/${except} OR EXISTS ${here}/${except}/CMakeLists.txt)
      message(FATAL_ERROR "zq_add_all_subdirs: EXCEPT ${except}: ${here}/${except} is no folder, or it has a CMakeLists.txt")
    endif()
  endforeach()
  # CONFIGURE_DEPENDS: a folder added later reconfigures the build instead of being missed.
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${here} CONFIGURE_DEPENDS ${here}/*)
  list(SORT children)
  foreach(child ${children})
    if(NOT IS_DIRECTORY ${here}/${child} OR child MATCHES "^\\." OR child IN_LIST ARG_EXCEPT)
      continue()
    endif()
    if(NOT EXISTS ${here}/${child}/CMakeLists.txt)
      message(FATAL_ERROR "${here}/${child} has no CMakeLists.txt: give it one, or name it after EXCEPT "
                          "in the zq_add_all_subdirs() of ${here}/CMakeLists.txt")
    endif()
    add_subdirectory(${child})
  endforeach()
endfunction()
