# Runs the demo and checks what it prints: cmake -DDEMO=program [-DROOT=folder] -P CheckDemo.cmake
# With ROOT the demo is given that installation root, which holds no services, and must fail.
if(DEFINED ROOT)
  execute_process(COMMAND ${DEMO} ${ROOT} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(status EQUAL 0 OR NOT err MATCHES "zq_demo: no handler service is installed under ")
    message(FATAL_ERROR "expected a failure without services; status ${status}\n${out}\n${err}")
  endif()
  return()
endif()

execute_process(COMMAND ${DEMO} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the demo failed with status ${status}\n${err}")
endif()
if(NOT err STREQUAL "")
  message(FATAL_ERROR "the demo wrote to standard error:\n${err}")
endif()
# CMake's regular expressions have no counted repeats; a UUID's groups are spelled out.
string(REPEAT "[0-9a-f]" 4 hex4)
string(REPEAT "${hex4}" 2 hex8)
string(REPEAT "${hex4}" 3 hex12)
string(CONCAT pattern
  "^Installed 1 handler service\\(s\\) from [^\n]*demo_root:\n"
  "  TextFileService: file types text_file; element types text_line; extensions text, txt; task types review\n"
  "Services for extension 'txt': TextFileService\n"
  "File artifacts in [^\n]*samples: notes.txt \\(text_file\\), poem.text \\(text_file\\), todo.txt \\(text_file\\)\n"
  "Analyzed notes.txt \\(label 'notes.txt'\\): notes.txt has 5 lines and 13 words.\n"
  "Task evidence 'review' with ID ${hex8}-${hex4}-4[0-9a-f][0-9a-f][0-9a-f]-[89ab][0-9a-f][0-9a-f][0-9a-f]-${hex12}\n$")
if(NOT out MATCHES "${pattern}")
  message(FATAL_ERROR "the demo's output differs from the expected lines:\n${pattern}")
endif()
