# For the scripts that run a program as a user would and check what it reports.
#   check_run_report(REPORT_FILE "field=value" ...): stops with the report shown at the first
#   field whose value differs (JSON true and false read as ON and OFF).
function(check_run_report report_file)
  file(READ ${report_file} report)
  foreach(check ${ARGN})
    string(REPLACE "=" ";" pair "${check}")
    list(GET pair 0 field)
    list(GET pair 1 wanted)
    string(JSON actual GET "${report}" ${field})
    if(NOT actual STREQUAL wanted)
      message(FATAL_ERROR "report field ${field} is '${actual}', not '${wanted}':\n${report}")
    endif()
  endforeach()
endfunction()
