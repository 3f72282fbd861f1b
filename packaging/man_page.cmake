# Writes the gzipped manual page of one command from the program's own --help and --version,
# taken with the program started under its installed name (through a link of that name), so
# that its usage and version lines call it so. help2man reads them back from a stand-in that
# prints them, with the usage line spelt as it expects ("Usage:").
# Arguments: HELP2MAN, NAME, SHORT_NAME (may be empty), PROGRAM, SECTION, SUMMARY, SEE_ALSO (a list of "command(n)"), OUT.
get_filename_component(out_dir ${OUT} DIRECTORY)
set(work ${out_dir}/${NAME}.work)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work}/program)
file(CREATE_LINK ${PROGRAM} ${work}/program/${NAME} SYMBOLIC)
foreach(option help version)
  execute_process(COMMAND ${work}/program/${NAME} --${option}
                  OUTPUT_VARIABLE ${option} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NAME} --${option} failed: ${status}")
  endif()
endforeach()
# A program whose help spells its short name (SHORT_NAME) in its usage lines gets the installed
# name there in the page.
if(SHORT_NAME)
  foreach(text help version)
    string(REGEX REPLACE "(^|\n)( *)((usage: )?)${SHORT_NAME} " "\\1\\2\\3${NAME} " ${text}
           "${${text}}")
  endforeach()
endif()
string(REGEX REPLACE "^usage:" "Usage:" help "${help}")
file(WRITE ${work}/help.txt "${help}")
file(WRITE ${work}/version.txt "${version}")
file(WRITE ${work}/${NAME} "#!/bin/sh\ncase \"$1\" in --help) cat '${work}/help.txt' ;; *) cat '${work}/version.txt' ;; esac\n")
file(CHMOD ${work}/${NAME} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

set(see_also "[SEE ALSO]\n")
list(LENGTH SEE_ALSO count)
foreach(entry ${SEE_ALSO})
  string(REGEX REPLACE "^(.*)\\((.*)\\)$" ".BR \\1 (\\2)" line "${entry}")
  math(EXPR count "${count} - 1")
  if(count GREATER 0)
    string(APPEND line ",")
  endif()
  string(APPEND see_also "${line}\n")
endforeach()
file(WRITE ${work}/see_also.h2m "${see_also}")

execute_process(
  COMMAND ${HELP2MAN} --no-info --section=${SECTION} --name=${SUMMARY}
          --source=Retrace --manual=Retrace --include=${work}/see_also.h2m
          --output=${work}/${NAME}.${SECTION} ${work}/${NAME}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "help2man could not write the manual page of ${NAME}")
endif()
# gzip -n: no name or time stamp, so that the page is the same on every build.
execute_process(COMMAND gzip -9nf ${work}/${NAME}.${SECTION} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip could not compress the manual page of ${NAME}")
endif()
file(RENAME ${work}/${NAME}.${SECTION}.gz ${OUT})
file(REMOVE_RECURSE ${work})
