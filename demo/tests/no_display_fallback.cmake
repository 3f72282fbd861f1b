# Runs scripts/show-demo.sh as run-demo.sh does, where no window can open: with no display named
# at all, and with SDL asked for a video driver that it does not have (as when it fails to open
# a window). Each time the script must say so in one line, record the demo headless (cut to 2
# virtual seconds here) into the video file and say where.
#   cmake -DSCRIPT=scripts/show-demo.sh -DDEMO=path/to/demo -DOUT=dir -P no_display_fallback.cmake
file(MAKE_DIRECTORY ${OUT})
foreach(case no_display no_driver)
  if(case STREQUAL "no_display")
    set(environment -u SDL_VIDEODRIVER)
    set(reason "no display")
  else()
    set(environment SDL_VIDEODRIVER=none)
    set(reason "no window could open")
  endif()
  set(video ${OUT}/${case}.mp4)
  file(REMOVE ${video})
  execute_process(
    COMMAND env -u DISPLAY -u WAYLAND_DISPLAY ${environment}
            ${SCRIPT} ${DEMO} ${video} --max-seconds 2 --quiet
    RESULT_VARIABLE status
    ERROR_VARIABLE errors)
  # 3: the recording stopped at --max-seconds, as asked.
  if(NOT status EQUAL 3)
    message(FATAL_ERROR "${reason}: status ${status}, not 3:\n${errors}")
  endif()
  string(REGEX MATCH "run-demo.sh: ${reason}[^\n]*; recording the demo headless to ${video} instead\n"
         said_why "${errors}")
  string(FIND "${errors}" "run-demo.sh: the demo is recorded in ${video}\n" said_where)
  if(NOT said_why OR said_where EQUAL -1)
    message(FATAL_ERROR "${reason}: the script did not say why and where:\n${errors}")
  endif()
  file(SIZE ${video} size)
  if(size LESS 1000)
    message(FATAL_ERROR "${reason}: the video has only ${size} bytes")
  endif()
endforeach()
