# Runs the finale program file as a user would: headless, ANSWER typed at the question, a shot
# of the question and one of the roll-up, and the run report. Expects status 0, a clean end
# with the machine put back, the whole effect's 2200 frames, and the music on SOUND_DEVICE
# (sb after "y", none after any other answer).
#   cmake -DFINALE=path/to/finale -DANSWER=y -DSOUND_DEVICE=sb -DOUT=dir -P headless_run.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/report_check.cmake)
file(MAKE_DIRECTORY ${OUT})
file(REMOVE ${OUT}/q.png ${OUT}/a.png ${OUT}/r.json)
run_headless(finale ${FINALE} --headless --keys 0.5:${ANSWER} --shot 0.3:${OUT}/q.png
             --shot 20:${OUT}/a.png --report ${OUT}/r.json)

file(READ ${OUT}/r.json report)
check_report("${report}" "exit=terminated" "video_mode=3" "timer_divisor=0" "vectors_restored=ON"
             "sound_device=${SOUND_DEVICE}")
string(JSON frames GET "${report}" frames)
if(frames LESS 2200)
  message(FATAL_ERROR "only ${frames} frames: the effect did not run its course:\n${report}")
endif()

foreach(shot q a)
  if(NOT EXISTS ${OUT}/${shot}.png)
    message(FATAL_ERROR "the shot ${shot}.png was not written")
  endif()
endforeach()
