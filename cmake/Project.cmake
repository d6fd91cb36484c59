# Common compile settings and helpers for every target of the project.
add_library(zq_settings INTERFACE)
target_compile_options(zq_settings INTERFACE -Wall -Wextra)
if(ZQ_WERROR)
  target_compile_options(zq_settings INTERFACE -Werror)
endif()
if(ZQ_SANITIZE)
  set(_zq_checks "${ZQ_SANITIZE}")
  # "undefined" leaves out the float checks: a double outside an integer's range converted to it,
  # and a float division by zero.
  if(ZQ_SANITIZE MATCHES "undefined")
    string(APPEND _zq_checks ",float-cast-overflow,float-divide-by-zero")
  endif()
  set(_zq_san "-fsanitize=${_zq_checks}")
  if(ZQ_SANITIZE MATCHES "undefined|address")
    string(APPEND _zq_san ";-fno-sanitize-recover=all")
  endif()
  target_compile_options(zq_settings INTERFACE ${_zq_san} -fno-omit-frame-pointer)
  target_link_options(zq_settings INTERFACE -fsanitize=${_zq_checks})
endif()
if(ZQ_BUILD_FUZZERS)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "ZQ_BUILD_FUZZERS needs clang (libFuzzer)")
  endif()
  # Every target gets coverage instrumentation; only the fuzzers link libFuzzer's main.
  target_compile_options(zq_settings INTERFACE -fsanitize=fuzzer-no-link)
endif()

# zq_install_library(target): a shared library of the package, versioned from the project
# version, installed with the exported targets; installed copies find their neighbours through
# $ORIGIN, and the libraries they link from outside the system's folders (the real framework's)
# through the folder they were linked from. While the major version is 0, every minor version is
# a new ABI.
function(zq_install_library target)
  if(PROJECT_VERSION_MAJOR EQUAL 0)
    set(soversion ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR})
  else()
    set(soversion ${PROJECT_VERSION_MAJOR})
  endif()
  set_target_properties(${target} PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${soversion}
                                             INSTALL_RPATH "$ORIGIN" INSTALL_RPATH_USE_LINK_PATH ON)
  target_compile_features(${target} PUBLIC cxx_std_17)
  install(TARGETS ${target} EXPORT zqbrimvaleTargets LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
endfunction()

# zq_add_host_library(name SOURCES ... LIBS ...): a stand-in shared library whose headers
# are found through host/ (for example <foundation/Exception.hpp>).
function(zq_add_host_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} SHARED ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/host>
                                            $<INSTALL_INTERFACE:${ZQ_INSTALL_INCLUDEDIR}>)
  zq_install_library(${name})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS} PRIVATE zq_settings)
endfunction()

# zq_add_gtest(name [STANDIN] SOURCES ... LIBS ... [LABELS ...]): one GoogleTest executable, one ctest
# test, so that tests needing a fresh process get one by living in their own executable. STANDIN
# marks a test of the framework stand-in itself: built only for the stand-in, labelled "standin".
# ZQ_REAL_FRAMEWORK (0 or 1) tells a test which framework it runs on, where the two differ visibly.
function(zq_add_gtest name)
  cmake_parse_arguments(ARG "STANDIN" "" "SOURCES;LIBS;LABELS" ${ARGN})
  if(ARG_STANDIN)
    if(NOT ZQ_FRAMEWORK STREQUAL "standin")
      return()
    endif()
    list(APPEND ARG_LABELS standin)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main zq_settings)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE ZQ_REAL_FRAMEWORK=$<STREQUAL:${ZQ_FRAMEWORK},cppmicroservices>)
  add_test(NAME ${name} COMMAND ${name})
  if(ARG_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
  endif()
endfunction()

# zq_add_fuzzer(name SOURCES ... LIBS ...): the libFuzzer executable fuzz_<name>. Its folder holds
# seeds/ (the seed corpus), <name>.dict (the dictionary) and, when needed, options (further
# libFuzzer flags, such as -max_len=262144); scripts/fuzz.sh runs it with them, and with the seeds
# that its build made in seeds/ of its build folder.
function(zq_add_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(fuzz_${name} ${ARG_SOURCES})
  target_link_libraries(fuzz_${name} PRIVATE ${ARG_LIBS} zq_settings)
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  target_include_directories(fuzz_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
endfunction()

include(cmake/zqbrimvaleBundle.cmake)
include(cmake/Subdirs.cmake)
