# zq_find_cppmicroservices(<find_package|find_dependency>): finds an installed CppMicroServices (3.6
# or later) with the parts the library and its bundles use: the framework with its resource
# compiler, the component API, and Declarative Services with its code generator. Its own
# COMPONENTS form fails for Declarative Services, whose exported targets load before the targets
# they link, so the parts are found one by one, each after what it links.
include_guard(GLOBAL)
macro(zq_find_cppmicroservices finder)
  if("${finder}" STREQUAL "find_package")
    set(_zq_required REQUIRED)
  else()
    set(_zq_required)
  endif()
  cmake_language(CALL ${finder} CppMicroServices 3.6 CONFIG ${_zq_required})
  foreach(_zq_part ususAsyncWorkService usServiceComponent usDeclarativeServices)
    cmake_language(CALL ${finder} ${_zq_part} CONFIG ${_zq_required} HINTS ${CppMicroServices_DIR} NO_DEFAULT_PATH)
  endforeach()
  foreach(_zq_target CppMicroServices usServiceComponent DeclarativeServices usResourceCompiler SCRCodeGen)
    if(NOT TARGET ${_zq_target})
      message(FATAL_ERROR "CppMicroServices in ${CppMicroServices_DIR} lacks ${_zq_target}")
    endif()
  endforeach()
endmacro()
