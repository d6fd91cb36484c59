# Runs the layer check on a small tree of its own and expects exactly the offences listed below:
#   cmake -DCHECK=CheckLayers.cmake -DWORK=folder -P CheckLayersTest.cmake
# Each case is a file, the include line it holds and what the check makes of it ("-": allowed).
set(cases
  "host/lib/Base.hpp|#include \"framework/Api.hpp\"|reaches framework/ from host/"
  "host/lib/Base.cpp|#include \"Base.hpp\"|-"
  "framework/Api.hpp|#include <lib/Base.hpp>|-"
  "framework/Api.cpp|#include \"Api.hpp\"|-"
  "framework/internal/Impl.cpp|#include \"../../custom/Service.hpp\"|reaches custom/ from framework/"
  "custom/Service.hpp|#  include \"framework/Api.hpp\"|-"
  "custom/Service.hpp|#include <vector>|-"
  "custom/Service.cpp|#include <bindings/Module.hpp>|reaches bindings/ from custom/"
  "bindings/Module.hpp|#include \"custom/Service.hpp\"|-"
  "bindings/Module.cpp|#include \"missing/Header.hpp\"|-")

file(REMOVE_RECURSE "${WORK}")
set(expected "")
foreach(case ${cases})
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 path)
  list(GET fields 1 line)
  list(GET fields 2 verdict)
  file(APPEND "${WORK}/${path}" "${line}\n")
  if(NOT verdict STREQUAL "-")
    list(APPEND expected "${path}: ${line} ${verdict}")
  endif()
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${WORK} -P ${CHECK} RESULT_VARIABLE status ERROR_VARIABLE err)
string(REGEX MATCHALL "[^\n ][^\n]*: #[^\n]*" found "${err}")
list(SORT expected)
list(SORT found)
if(status EQUAL 0 OR NOT found STREQUAL expected)
  list(JOIN expected "\n  " expectedLines)
  message(FATAL_ERROR "status ${status}; expected the offences\n  ${expectedLines}\nbut the check said:\n${err}")
endif()
