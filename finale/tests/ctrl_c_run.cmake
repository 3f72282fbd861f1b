# Runs the finale program file headless with Ctrl-C typed at the question. Expects status 0 and
# a report that says DOS ended the program on Ctrl-C at the question, before it loaded anything
# or changed the machine.
#   cmake -DFINALE=path/to/finale -DOUT=dir -P ctrl_c_run.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/report_check.cmake)
file(MAKE_DIRECTORY ${OUT})
file(REMOVE ${OUT}/r.json)
run_headless(finale ${FINALE} --headless --keys 0.3:ctrl+c --report ${OUT}/r.json)

file(READ ${OUT}/r.json report)
check_report("${report}" "exit=ctrl_c" "video_mode=3" "timer_divisor=0" "vectors_restored=ON"
             "sound_device=none" "samples=0" "bios_keys=")
string(JSON seconds GET "${report}" virtual_seconds)
if(seconds LESS 0.3 OR seconds GREATER 0.31)
  message(FATAL_ERROR "ended at ${seconds} s, not at the Ctrl-C at 0.3 s:\n${report}")
endif()
