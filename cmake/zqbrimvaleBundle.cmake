# zq_add_bundle(name SOURCES ... MANIFEST file LIBS ...): a bundle as the service framework loads
# it, the shared library "name.so" with its manifest "name.manifest.json" beside it. A relative
# MANIFEST is read from the calling folder. Installed with the package, so that bundles outside
# this project are built the same way.
function(zq_add_bundle name)
  cmake_parse_arguments(ARG "" "MANIFEST" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_MANIFEST)
    message(FATAL_ERROR "zq_add_bundle(${name}): MANIFEST is required")
  endif()
  cmake_path(ABSOLUTE_PATH ARG_MANIFEST BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE OUTPUT_VARIABLE manifest)
  add_library(${name} MODULE ${ARG_SOURCES})
  # Relinking on a changed manifest copies it again.
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${manifest})
  set_target_properties(${name} PROPERTIES PREFIX "" CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  # Inside this project every target shares the warning and sanitizer settings.
  if(TARGET zq_settings)
    target_link_libraries(${name} PRIVATE zq_settings)
  endif()
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy ${manifest} $<TARGET_FILE_DIR:${name}>/${name}.manifest.json)
endfunction()
