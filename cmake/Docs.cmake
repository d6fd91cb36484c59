# The target docs: the reference of the installed headers, built by Doxygen into build/<variant>/docs.
# It is defined only where Doxygen is found, and is no part of the default build or the tests.
find_package(Doxygen QUIET)
if(DOXYGEN_FOUND)
  set(ZQ_DOCS_OUTPUT ${PROJECT_BINARY_DIR}/docs)
  # The framework stand-in's headers are installed, and so documented, only in a build for it.
  set(ZQ_DOCS_FRAMEWORK_INPUT "")
  if(ZQ_FRAMEWORK STREQUAL "standin")
    set(ZQ_DOCS_FRAMEWORK_INPUT ${PROJECT_SOURCE_DIR}/host/cppmicroservices/include)
  endif()
  configure_file(${PROJECT_SOURCE_DIR}/cmake/Doxyfile.in ${PROJECT_BINARY_DIR}/Doxyfile @ONLY)
  add_custom_target(docs
                    COMMAND ${DOXYGEN_EXECUTABLE} ${PROJECT_BINARY_DIR}/Doxyfile
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    COMMENT "Doxygen: the reference of the installed headers"
                    VERBATIM)
endif()
