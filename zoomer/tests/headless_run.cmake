# Runs the zoomer executable as a user would: headless, Space at 3 s, a shot at 2 s and the
# run report. Expects status 0 and a report of a clean end with the key left for DOS.
#   cmake -DZOOMER=path/to/zoomer -DOUT=dir -P headless_run.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/report_check.cmake)
file(MAKE_DIRECTORY ${OUT})
file(REMOVE ${OUT}/a.png ${OUT}/r.json)
run_headless(zoomer ${ZOOMER} --headless --keys 3:space --shot 2:${OUT}/a.png
             --report ${OUT}/r.json)

file(READ ${OUT}/r.json report)
check_report("${report}" "exit=terminated" "video_mode=3" "timer_divisor=0" "vectors_restored=ON"
             "bios_keys= ")

if(NOT EXISTS ${OUT}/a.png)
  message(FATAL_ERROR "the shot at 2 s was not written")
endif()
