# Checks a built program file with the lzhuf command: `lzhuf list` shows the four members with
# their names and decoded sizes, and `lzhuf extract` gives each one's asset byte for byte.
#   cmake -DLZHUF=lzhuf -DPROGRAM_FILE=finale "-DMEMBERS=tables;picture;module;palette"
#         -DOUT=dir -P archive_members.cmake
set(names modtable.tbl theend.bmp o.stm pcc.col)
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${LZHUF} list ${PROGRAM_FILE}
  RESULT_VARIABLE status OUTPUT_VARIABLE listing ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lzhuf list exited with status ${status}: ${errors}")
endif()
message(STATUS "lzhuf list ${PROGRAM_FILE}:\n${listing}")
string(REPLACE "\n" ";" lines "${listing}")
list(FILTER lines EXCLUDE REGEX "^$")
list(LENGTH lines line_count)
if(NOT line_count EQUAL 5)
  message(FATAL_ERROR "lzhuf list printed ${line_count} lines, not a heading and 4 members")
endif()

foreach(index RANGE 3)
  list(GET MEMBERS ${index} asset)
  list(GET names ${index} name)
  math(EXPR line_index "${index} + 1")
  list(GET lines ${line_index} line)
  file(SIZE ${asset} size)
  if(NOT line MATCHES "^${index} ${name} [0-9]+ [0-9]+ ${size}$")
    message(FATAL_ERROR "member ${index} is listed as '${line}', not as ${name} of ${size} bytes")
  endif()
  set(extracted ${OUT}/member${index}.bin)
  file(REMOVE ${extracted})
  execute_process(COMMAND ${LZHUF} extract ${PROGRAM_FILE} ${index} ${extracted}
    RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "lzhuf extract ${index} exited with status ${status}: ${errors}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${extracted} ${asset}
    RESULT_VARIABLE differ)
  if(differ)
    message(FATAL_ERROR "member ${index} extracts to other bytes than ${asset}")
  endif()
endforeach()
