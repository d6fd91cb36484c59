# cmake -DSUBDIRS=.../Subdirs.cmake -DWORK=... -DGENERATOR=... -P CheckSubdirs.cmake
# Configures projects in WORK whose top folder calls zq_add_all_subdirs(EXCEPT ...), and checks
# which configurations succeed, which folders joined, and what a refused one says.

# Writes WORK/project with the given EXCEPT list and folders (a name ending in "/" has no
# CMakeLists.txt), configures it and leaves the status and the output in zq_status and zq_out.
function(zq_configure except)
  file(REMOVE_RECURSE ${WORK})
  file(WRITE ${WORK}/project/CMakeLists.txt "cmake_minimum_required(VERSION 3.25)\nproject(p NONE)\n"
             "include(${SUBDIRS})\nzq_add_all_subdirs(EXCEPT ${except})\n")
  foreach(folder ${ARGN})
    if(folder MATCHES "/$")
      file(MAKE_DIRECTORY ${WORK}/project/${folder})
    else()
      file(WRITE ${WORK}/project/${folder}/CMakeLists.txt "message(STATUS \"joined ${folder}\")\n")
    endif()
  endforeach()
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${WORK}/project -B ${WORK}/build -G ${GENERATOR}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  # CMake wraps long messages: the output is matched with its white space folded.
  string(REGEX REPLACE "[ \n]+" " " out "${out}${err}")
  set(zq_status ${status} PARENT_SCOPE)
  set(zq_out "${out}" PARENT_SCOPE)
endfunction()

# Stops the test with what the configuration wrote.
function(zq_fail what)
  message(FATAL_ERROR "${what}\n${zq_out}")
endfunction()

# Folders join in name order; the named header folder and a hidden one are passed over.
zq_configure(headers b a headers/ .cache/)
string(REGEX MATCHALL "joined [a-z]+" joined "${zq_out}")
if(NOT zq_status EQUAL 0 OR NOT joined STREQUAL "joined a;joined b")
  zq_fail("status ${zq_status}, ${joined}: not a then b")
endif()

# A folder without a CMakeLists.txt, not named: an error that names the folder.
zq_configure(headers a headers/ lost/)
if(zq_status EQUAL 0 OR NOT zq_out MATCHES "project/lost has no CMakeLists.txt")
  zq_fail("a folder without a CMakeLists.txt was not refused by name")
endif()

# A named folder that is not there, or that has a CMakeLists.txt: an error, not a silent skip.
foreach(tree "a" "a;headers")
  zq_configure(headers ${tree})
  if(zq_status EQUAL 0 OR NOT zq_out MATCHES "EXCEPT headers")
    zq_fail("EXCEPT headers with the folders ${tree} was not refused")
  endif()
endforeach()
