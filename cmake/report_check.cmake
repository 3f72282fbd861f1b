# For the scripts that run a program headless: check_report(JSON_TEXT FIELD=VALUE...) stops with
# the field and the whole report when a field of the run report differs from its value. A
# value may be empty ("bios_keys="); a field of a program's entry is named by its path
# ("programs.1.exit").
function(check_report json)
  foreach(check ${ARGN})
    string(FIND "${check}" "=" split)
    string(SUBSTRING "${check}" 0 ${split} field)
    math(EXPR value_start "${split} + 1")
    string(SUBSTRING "${check}" ${value_start} -1 wanted)
    string(REPLACE "." ";" path "${field}")
    string(JSON actual GET "${json}" ${path})
    if(NOT actual STREQUAL wanted)
      message(FATAL_ERROR "report field ${field} is '${actual}', not '${wanted}':\n${json}")
    endif()
  endforeach()
endfunction()

# run_headless(WHAT COMMAND...): runs a program and stops, naming WHAT with its status and error
# output, unless it exits with status 0.
function(run_headless what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what} exited with status ${status}: ${errors}")
  endif()
endfunction()

# png_size(FILE WIDTH_VAR HEIGHT_VAR): a PNG's size, from its IHDR chunk.
function(png_size file width height)
  file(READ ${file} header OFFSET 16 LIMIT 8 HEX)
  string(SUBSTRING ${header} 0 8 w)
  string(SUBSTRING ${header} 8 8 h)
  math(EXPR w "0x${w}")
  math(EXPR h "0x${h}")
  set(${width} ${w} PARENT_SCOPE)
  set(${height} ${h} PARENT_SCOPE)
endfunction()
