# For the scripts that run a program headless: check_report(JSON_TEXT FIELD=VALUE...) stops with
# the field and the whole report when a field of the run report differs from its value. A
# value may be empty ("bios_keys=").
function(check_report json)
  foreach(check ${ARGN})
    string(FIND "${check}" "=" split)
    string(SUBSTRING "${check}" 0 ${split} field)
    math(EXPR value_start "${split} + 1")
    string(SUBSTRING "${check}" ${value_start} -1 wanted)
    string(JSON actual GET "${json}" ${field})
    if(NOT actual STREQUAL wanted)
      message(FATAL_ERROR "report field ${field} is '${actual}', not '${wanted}':\n${json}")
    endif()
  endforeach()
endfunction()
