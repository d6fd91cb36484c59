# cmake -DBUILD_DIR=... -DPROJECT=... -DWORK=... -DLIBDIR=... -DGENERATOR=... -DCXX=... [-DFLAGS=...]
#       [-DFRAMEWORK_DIR=... -DCODE_GENERATOR=... -DRESOURCE_COMPILER=...] -P CheckPackage.cmake
# Installs BUILD_DIR into WORK/prefix, then builds PROJECT's bundle and host program against it
# with CMake and with pkg-config, and runs each host on a sample ".csv" file. FRAMEWORK_DIR is
# the real CppMicroServices' CMake folder when the package was built for it; CODE_GENERATOR
# and RESOURCE_COMPILER are its tools, which a pkg-config user runs by hand.

# Runs a command; a failure stops the test with the command and what it wrote.
function(zq_run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "${command}\nfailed with ${status}\n${out}\n${err}")
  endif()
  set(zq_out "${out}" PARENT_SCOPE)
  set(zq_err "${err}" PARENT_SCOPE)
endfunction()

# Runs the host of a build: it must find the bundle in its installation root and say so alone.
function(zq_check_host host root)
  zq_run(${host} ${root} ${WORK}/sample/data.csv)
  if(NOT zq_out STREQUAL "CsvService created data.csv (csv_file)\n" OR NOT zq_err STREQUAL "")
    message(FATAL_ERROR "${host}: unexpected output\n${zq_out}\n${zq_err}")
  endif()
endfunction()

file(REMOVE_RECURSE ${WORK})
file(WRITE ${WORK}/sample/data.csv "a,b\n1,2\n")
set(prefix ${WORK}/prefix)
zq_run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
foreach(private framework/internal custom/internal cppmicroservices/internal cppmicroservices/include
                foundation/cppmicroservices/ElfCheck.hpp foundation/cppmicroservices/DeclarativeServices.hpp
                foundation/cppmicroservices/LoadProbe.hpp foundation/cppmicroservices/LoadProbeProtocol.hpp)
  if(EXISTS ${prefix}/include/zqbrimvale/${private})
    message(FATAL_ERROR "internal headers were installed: ${private}")
  endif()
endforeach()

# The installed host finds its load probe beside its library; without it no bundle is installed.
if(NOT EXISTS ${prefix}/${LIBDIR}/zq_bundle_probe)
  message(FATAL_ERROR "the bundle load probe was not installed into ${LIBDIR}")
endif()

# find_package(zqbrimvale) and zqbrimvale::zqbrimvale.
zq_run(${CMAKE_COMMAND} -S ${PROJECT} -B ${WORK}/cmake -G ${GENERATOR} -DCMAKE_CXX_COMPILER=${CXX}
       "-DCMAKE_CXX_FLAGS=${FLAGS}" -DCMAKE_PREFIX_PATH=${prefix} -DCppMicroServices_DIR=${FRAMEWORK_DIR})
zq_run(${CMAKE_COMMAND} --build ${WORK}/cmake -j 2)
zq_check_host(${WORK}/cmake/csv_host ${WORK}/cmake/root)

# pkg-config, with the compiler alone.
set(ENV{PKG_CONFIG_PATH} ${prefix}/${LIBDIR}/pkgconfig)
zq_run(pkg-config --cflags --libs zqbrimvale)
separate_arguments(pc_flags UNIX_COMMAND "${zq_out}")
separate_arguments(flags UNIX_COMMAND "${FLAGS}")
set(services ${WORK}/pc/root/bin/plurnix/alm_services)
file(MAKE_DIRECTORY ${services})
set(manifest ${PROJECT}/csv_service.manifest.json)
set(library ${services}/csv_service.so)
if(FRAMEWORK_DIR)
  # The real framework's way, as the README gives it: generated factories, the bundle's
  # initialisation, and the manifest appended to the library.
  zq_run(${CODE_GENERATOR} --manifest ${manifest} --out-file ${WORK}/pc/components.cpp
         --include-headers ${PROJECT}/CsvService.hpp)
  file(WRITE ${WORK}/pc/init.cpp "#include <cppmicroservices/BundleInitialization.h>\nCPPMICROSERVICES_INITIALIZE_BUNDLE\n")
  zq_run(${CXX} -std=c++17 -shared -fPIC -fvisibility=hidden -DUS_BUNDLE_NAME=csv_service ${flags}
         ${PROJECT}/CsvService.cpp ${WORK}/pc/components.cpp ${WORK}/pc/init.cpp ${pc_flags} -o ${library})
  zq_run(${RESOURCE_COMPILER} -n csv_service -m ${manifest} -b ${library})
else()
  zq_run(${CMAKE_COMMAND} -DMANIFEST=${manifest} -DOUTPUT=${WORK}/pc/components.cpp
         -DHEADERS=${PROJECT}/CsvService.hpp -P ${prefix}/${LIBDIR}/cmake/zqbrimvale/zqGenerateComponents.cmake)
  zq_run(${CXX} -std=c++17 -shared -fPIC -fvisibility=hidden ${flags} ${PROJECT}/CsvService.cpp
         ${WORK}/pc/components.cpp ${pc_flags} -o ${library})
  file(COPY_FILE ${manifest} ${services}/csv_service.manifest.json)
endif()
zq_run(${CXX} -std=c++17 ${flags} ${PROJECT}/CsvHost.cpp ${pc_flags} -o ${WORK}/pc/csv_host)
zq_check_host(${WORK}/pc/csv_host ${WORK}/pc/root)
file(REMOVE_RECURSE ${WORK})
