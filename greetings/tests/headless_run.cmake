# Runs the greetings executable as a user would, headless, once per title key:
#   key 1: the effect in 360x570, a shot at 30 s, Space at 40 s;
#   key 2: the same in 360x480;
#   key 3: the program ends after the title, the music having played.
# Each run must exit 0 with a clean report: terminated, mode 0x13, timer and vectors restored.
#   cmake -DGREETINGS=path/to/greetings -DOUT=dir -P headless_run.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/report_check.cmake)
file(MAKE_DIRECTORY ${OUT})

foreach(run "1;360;578" "2;360;480" "3;0;0")
  list(GET run 0 key)
  list(GET run 1 wanted_width)
  list(GET run 2 wanted_height)
  set(shot ${OUT}/key${key}.png)
  set(report ${OUT}/key${key}.json)
  file(REMOVE ${shot} ${report})
  run_headless("greetings with key ${key}" ${GREETINGS} --headless --keys 2:${key},40:space
               --shot 30:${shot} --report ${report})

  file(READ ${report} json)
  message(STATUS "key ${key}")
  check_report("${json}" "exit=terminated" "video_mode=19" "timer_divisor=0"
               "vectors_restored=ON" "sound_device=sb" "bios_keys=")
  string(JSON samples GET "${json}" samples)
  string(JSON seconds GET "${json}" virtual_seconds)
  if(samples LESS 15000)
    message(FATAL_ERROR "key ${key}: only ${samples} sound bytes")
  endif()

  if(key STREQUAL "3")
    # Ends at the key, 2 s in, not at the shot or at Space.
    if(seconds GREATER_EQUAL 3)
      message(FATAL_ERROR "key 3: the program ran ${seconds} s")
    endif()
  else()
    png_size(${shot} width height)
    if(NOT width EQUAL wanted_width OR NOT height EQUAL wanted_height)
      message(FATAL_ERROR "key ${key}: the shot is ${width}x${height}, not ${wanted_width}x${wanted_height}")
    endif()
  endif()
endforeach()
