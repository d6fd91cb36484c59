# zq_add_bundle(name SOURCES <file>... MANIFEST <file> COMPONENT_HEADERS <header>... [LIBS <target>...]):
# a bundle as the service framework the library is built for (ZQ_FRAMEWORK) loads it, from the
# same sources and manifest for either. The factories of the manifest's components are generated
# from the manifest and the headers that declare their implementation classes. Relative paths are
# taken from the calling folder. Installed with the package, so that bundles outside this project
# are built the same way.
#   standin:          the shared library "name.so" with its manifest "name.manifest.json" beside it
#   cppmicroservices: "name.so" with the manifest embedded, as the real framework's bundles are
include_guard(GLOBAL)
set(ZQ_GENERATE_COMPONENTS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/zqGenerateComponents.cmake)

function(zq_add_bundle name)
  cmake_parse_arguments(ARG "" "MANIFEST" "SOURCES;COMPONENT_HEADERS;LIBS" ${ARGN})
  if(NOT ARG_MANIFEST)
    message(FATAL_ERROR "zq_add_bundle(${name}): MANIFEST is required")
  endif()
  if(NOT ARG_COMPONENT_HEADERS)
    message(FATAL_ERROR "zq_add_bundle(${name}): COMPONENT_HEADERS (the headers that declare the components' classes) is required")
  endif()
  cmake_path(ABSOLUTE_PATH ARG_MANIFEST BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE OUTPUT_VARIABLE manifest)
  set(headers)
  foreach(header ${ARG_COMPONENT_HEADERS})
    cmake_path(ABSOLUTE_PATH header BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE)
    list(APPEND headers ${header})
  endforeach()
  set(generated ${CMAKE_CURRENT_BINARY_DIR}/${name}_components.cpp)

  # SHARED rather than MODULE: the real framework's resource compiler appends the manifest to shared
  # libraries and executables only.
  add_library(${name} SHARED ${ARG_SOURCES} ${generated})
  set_target_properties(${name} PROPERTIES PREFIX "" CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  # Inside this project every target shares the warning and sanitizer settings.
  if(TARGET zq_settings)
    target_link_libraries(${name} PRIVATE zq_settings)
  endif()

  if(ZQ_FRAMEWORK STREQUAL "cppmicroservices")
    _zq_real_bundle(${name} ${manifest} ${generated} "${headers}")
  else()
    string(JOIN "|" header_list ${headers})
    add_custom_command(OUTPUT ${generated}
      COMMAND ${CMAKE_COMMAND} -DMANIFEST=${manifest} -DOUTPUT=${generated} "-DHEADERS=${header_list}"
              -P ${ZQ_GENERATE_COMPONENTS_SCRIPT}
      DEPENDS ${manifest} ${ZQ_GENERATE_COMPONENTS_SCRIPT}
      COMMENT "Generating the component factories of ${name}" VERBATIM)
    # Relinking on a changed manifest copies it again.
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${manifest})
    add_custom_command(TARGET ${name} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E copy ${manifest} $<TARGET_FILE_DIR:${name}>/${name}.manifest.json)
  endif()
endfunction()

# The real framework's way: its code generator writes the factories, its resource compiler embeds
# the manifest, and the bundle's name (its symbolic name) is compiled in.
function(_zq_real_bundle name manifest generated headers)
  file(READ ${manifest} text)
  string(JSON symbolic_name ERROR_VARIABLE error GET "${text}" "bundle.symbolic_name")
  if(error OR NOT symbolic_name MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
    message(FATAL_ERROR "zq_add_bundle(${name}): ${manifest} needs a \"bundle.symbolic_name\" that is a C identifier")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${manifest})
  set_property(TARGET ${name} PROPERTY US_BUNDLE_NAME ${symbolic_name})
  target_compile_definitions(${name} PRIVATE US_BUNDLE_NAME=${symbolic_name})
  string(JSON scr ERROR_VARIABLE no_scr GET "${text}" scr)
  if(no_scr)
    # A bundle without components: nothing for the code generator, which refuses such a manifest.
    file(CONFIGURE OUTPUT ${generated} CONTENT "// ${name} has no components.\n")
  else()
    add_custom_command(OUTPUT ${generated}
      COMMAND SCRCodeGen --manifest ${manifest} --out-file ${generated} --include-headers ${headers}
      DEPENDS ${manifest} SCRCodeGen
      COMMENT "Generating the component factories of ${name}" VERBATIM)
  endif()
  # The resource source carries the step that embeds the manifest into the linked library.
  usFunctionGetResourceSource(TARGET ${name} OUT resource_sources)
  usFunctionGenerateBundleInit(TARGET ${name} OUT resource_sources)
  target_sources(${name} PRIVATE ${resource_sources})
  target_link_libraries(${name} PRIVATE CppMicroServices usServiceComponent)
  set(resources ${CMAKE_CURRENT_BINARY_DIR}/${name}_resources)
  configure_file(${manifest} ${resources}/manifest.json COPYONLY)
  usFunctionEmbedResources(TARGET ${name} WORKING_DIRECTORY ${resources} FILES manifest.json)
endfunction()
