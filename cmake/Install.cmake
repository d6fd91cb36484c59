# The installed package: libraries, public headers below include/zqbrimvale/, the CMake package
# (find_package(zqbrimvale) gives zqbrimvale::zqbrimvale and zq_add_bundle) and zqbrimvale.pc.
include(CMakePackageConfigHelpers)

# The bundle load probe beside the library that starts it, which looks for it in its own folder.
install(TARGETS zq_bundle_probe RUNTIME DESTINATION ${CMAKE_INSTALL_LIBDIR})

# Headers that only the library's own sources include live in internal/ folders and stay out.
install(DIRECTORY framework DESTINATION ${ZQ_INSTALL_INCLUDEDIR}
        FILES_MATCHING PATTERN "*.hpp" PATTERN internal EXCLUDE)
install(FILES custom/CustomKHandlerService.hpp DESTINATION ${ZQ_INSTALL_INCLUDEDIR}/custom)
install(FILES bindings/ModuleEntry.hpp DESTINATION ${ZQ_INSTALL_INCLUDEDIR}/bindings)
# The host stand-ins' headers, without their internals; the framework stand-in's from its own
# include root, and only when the library is built for it.
install(DIRECTORY host/ DESTINATION ${ZQ_INSTALL_INCLUDEDIR} FILES_MATCHING PATTERN "*.h" PATTERN "*.hpp"
        PATTERN internal EXCLUDE PATTERN cppmicroservices/include EXCLUDE PATTERN cppmicroservices/ElfCheck.hpp EXCLUDE
        PATTERN cppmicroservices/DeclarativeServices.hpp EXCLUDE
        PATTERN cppmicroservices/LoadProbe.hpp EXCLUDE PATTERN cppmicroservices/LoadProbeProtocol.hpp EXCLUDE)
if(ZQ_FRAMEWORK STREQUAL "standin")
  install(DIRECTORY host/cppmicroservices/include/ DESTINATION ${ZQ_INSTALL_INCLUDEDIR})
endif()

set(ZQ_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/zqbrimvale)
install(EXPORT zqbrimvaleTargets NAMESPACE zqbrimvale:: DESTINATION ${ZQ_INSTALL_CMAKEDIR})
configure_package_config_file(cmake/zqbrimvaleConfig.cmake.in ${PROJECT_BINARY_DIR}/zqbrimvaleConfig.cmake
                              INSTALL_DESTINATION ${ZQ_INSTALL_CMAKEDIR})
# Before 1.0 a new minor version may break the interface.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/zqbrimvaleConfigVersion.cmake
                                 COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/zqbrimvaleConfig.cmake ${PROJECT_BINARY_DIR}/zqbrimvaleConfigVersion.cmake
              cmake/zqbrimvaleBundle.cmake cmake/zqbrimvaleFramework.cmake cmake/zqGenerateComponents.cmake
        DESTINATION ${ZQ_INSTALL_CMAKEDIR})

# The .pc file finds the prefix from its own place, so that an installation can be moved.
cmake_path(APPEND CMAKE_INSTALL_LIBDIR pkgconfig OUTPUT_VARIABLE pc_dir)
string(REGEX REPLACE "[^/]+" ".." pc_up "${pc_dir}")
set(ZQ_PC_TO_PREFIX "/${pc_up}")
if(ZQ_FRAMEWORK STREQUAL "standin")
  set(ZQ_PC_FRAMEWORK "-lzq_cppmicroservices")
  set(ZQ_PC_FRAMEWORK_CFLAGS "")
else()
  # The real framework has no pkg-config file: its installed folders, as found at configure time.
  get_target_property(us_includes CppMicroServices INTERFACE_INCLUDE_DIRECTORIES)
  set(us_libdir $<TARGET_FILE_DIR:CppMicroServices>)
  set(ZQ_PC_FRAMEWORK "-L${us_libdir} -Wl,-rpath,${us_libdir} -lusServiceComponent -lCppMicroServices")
  set(ZQ_PC_FRAMEWORK_CFLAGS "-I${us_includes}")
endif()
configure_file(cmake/zqbrimvale.pc.in ${PROJECT_BINARY_DIR}/zqbrimvale.pc.configured @ONLY)
file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/zqbrimvale.pc INPUT ${PROJECT_BINARY_DIR}/zqbrimvale.pc.configured)
install(FILES ${PROJECT_BINARY_DIR}/zqbrimvale.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
