# Manual pages made at build time by Debian's help2man from each program's own --help and
# --version, so that the page and the program's help never disagree.
find_program(HELP2MAN help2man REQUIRED)

# retrace_man_page(NAME command [SHORT_NAME name] PROGRAM file [TARGET target] SECTION n
#                  SUMMARY text SEE_ALSO "command(n);..."): makes man/command.n.gz and installs
# it; SHORT_NAME is the build tree's name, which the page replaces in the usage lines.
function(retrace_man_page)
  cmake_parse_arguments(ARG "" "NAME;SHORT_NAME;PROGRAM;TARGET;SECTION;SUMMARY" "SEE_ALSO" ${ARGN})
  set(page ${CMAKE_CURRENT_BINARY_DIR}/man/${ARG_NAME}.${ARG_SECTION}.gz)
  list(REMOVE_ITEM ARG_SEE_ALSO "${ARG_NAME}(${ARG_SECTION})")
  add_custom_command(
    OUTPUT ${page}
    COMMAND ${CMAKE_COMMAND} -DHELP2MAN=${HELP2MAN} -DNAME=${ARG_NAME} -DSHORT_NAME=${ARG_SHORT_NAME}
            -DPROGRAM=${ARG_PROGRAM}
            -DSECTION=${ARG_SECTION} -DSUMMARY=${ARG_SUMMARY} "-DSEE_ALSO=${ARG_SEE_ALSO}"
            -DOUT=${page} -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/man_page.cmake
    DEPENDS ${ARG_TARGET} ${ARG_PROGRAM} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/man_page.cmake
    COMMENT "Writing the manual page of ${ARG_NAME}"
    VERBATIM)
  add_custom_target(man_${ARG_NAME} ALL DEPENDS ${page})
  install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${ARG_SECTION})
endfunction()
