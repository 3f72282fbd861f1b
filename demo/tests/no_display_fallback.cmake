# Runs scripts/show-demo.sh as run-demo.sh does, where no window can open: with no display named
# at all, and with a display that is not there. Each time the script must say so in one line,
# record the demo headless (cut to 2 virtual seconds here) into the video file and say where.
#   cmake -DSCRIPT=scripts/show-demo.sh -DDEMO=path/to/demo -DOUT=dir -P no_display_fallback.cmake
file(MAKE_DIRECTORY ${OUT})
foreach(case "unset;no display" "nowhere:99;no window could open")
  list(GET case 0 display)
  list(GET case 1 reason)
  set(video ${OUT}/demo_${display}.mp4)
  file(REMOVE ${video})
  if(display STREQUAL "unset")
    set(environment -u DISPLAY)
  else()
    set(environment DISPLAY=${display})
  endif()
  execute_process(
    COMMAND env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ${environment}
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
