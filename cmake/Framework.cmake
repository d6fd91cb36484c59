# The service framework the library is built for: the project's stand-in (the default, needing
# nothing installed) or an installed CppMicroServices 3.6 or later with its Declarative Services,
# found through CMAKE_PREFIX_PATH. ZQ_FRAMEWORK_LIBS names what a target links for it;
# ZQ_FRAMEWORK_LIBRARY_DIR is the real framework's library folder (empty for the stand-in).
set(ZQ_FRAMEWORK "standin" CACHE STRING "The service framework: standin or cppmicroservices")
set_property(CACHE ZQ_FRAMEWORK PROPERTY STRINGS standin cppmicroservices)

if(ZQ_FRAMEWORK STREQUAL "standin")
  set(ZQ_FRAMEWORK_LIBS zq_cppmicroservices)
  set(ZQ_FRAMEWORK_LIBRARY_DIR "")
elseif(ZQ_FRAMEWORK STREQUAL "cppmicroservices")
  include(${CMAKE_CURRENT_LIST_DIR}/zqbrimvaleFramework.cmake)
  zq_find_cppmicroservices(find_package)
  set(ZQ_FRAMEWORK_LIBS CppMicroServices usServiceComponent)
  get_target_property(_zq_framework_library CppMicroServices LOCATION)
  get_filename_component(ZQ_FRAMEWORK_LIBRARY_DIR "${_zq_framework_library}" DIRECTORY)
else()
  message(FATAL_ERROR "ZQ_FRAMEWORK is '${ZQ_FRAMEWORK}': it must be standin or cppmicroservices")
endif()
