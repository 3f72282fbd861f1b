# Runs the demo as a user would, headless with the answers of a whole show: 1 at the greetings
# title, Space at 50 s, x at 62 s to end the zoomer, y at 90 s at the finale's question; shots
# at demo times that fall in each part. Expects status 0 and a report of three programs, each
# terminated with the machine put back, whose shares add up to the whole run.
#   cmake -DDEMO=path/to/demo -DOUT=dir -P headless_run.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/report_check.cmake)
file(MAKE_DIRECTORY ${OUT})
file(REMOVE ${OUT}/r.json ${OUT}/demo.wav ${OUT}/greetings.png ${OUT}/zoomer.png
     ${OUT}/finale.png)
run_headless(demo ${DEMO} --headless --keys 3:1,50:space,62:x,90:y --report ${OUT}/r.json
             --wav ${OUT}/demo.wav --shot 30:${OUT}/greetings.png --shot 60:${OUT}/zoomer.png
             --shot 80:${OUT}/finale.png)

file(READ ${OUT}/r.json report)
check_report("${report}" "program=demo" "exit=terminated" "video_mode=3" "timer_divisor=0"
             "vectors_restored=ON" "sound_device=sb")
# The whole show on the default machine, pinned: any change to what a program does or to what
# the machine charges for it moves these.
check_report("${report}" "frames=7804" "samples=660861" "late_frames=2" "missed_retraces=0")
foreach(figure "virtual_seconds;^122\\.7467354" "busy;^0\\.29(4|39999)")
  list(GET figure 0 name)
  list(GET figure 1 pattern)
  string(JSON value GET "${report}" ${name})
  if(NOT value MATCHES "${pattern}")
    message(FATAL_ERROR "report field ${name} is ${value}, not as pinned (${pattern})")
  endif()
endforeach()
file(SHA256 ${OUT}/demo.wav sound)
if(NOT sound STREQUAL "b3b8ac4fa5a52456bf12466b2dcfedebb9ed602ad51ef610e2e0afb232b4163a")
  message(FATAL_ERROR "the show's sound bytes changed: SHA-256 ${sound}")
endif()
string(JSON count LENGTH "${report}" programs)
if(NOT count EQUAL 3)
  message(FATAL_ERROR "${count} programs in the report, not 3:\n${report}")
endif()
set(frames 0)
set(samples 0)
foreach(entry "0;greetings;19;sb" "1;zoomer;3;none" "2;finale;3;sb")
  list(GET entry 0 n)
  list(GET entry 1 name)
  list(GET entry 2 mode)
  list(GET entry 3 device)
  check_report("${report}" "programs.${n}.program=${name}" "programs.${n}.exit=terminated"
               "programs.${n}.video_mode=${mode}" "programs.${n}.timer_divisor=0"
               "programs.${n}.vectors_restored=ON" "programs.${n}.sound_device=${device}")
  string(JSON share GET "${report}" programs ${n} frames)
  math(EXPR frames "${frames} + ${share}")
  string(JSON share GET "${report}" programs ${n} samples)
  math(EXPR samples "${samples} + ${share}")
endforeach()
# The zoomer leaves its key in the BIOS buffer; the prompt takes it, so that finale reads the
# y typed at its question (and plays music, above) rather than that x.
check_report("${report}" "programs.1.bios_keys=x" "programs.2.bios_keys=")
# Each program starts where the one before ended, and the shares make up the whole run.
string(JSON greetings_seconds GET "${report}" programs 0 virtual_seconds)
check_report("${report}" "programs.0.started=0" "programs.1.started=${greetings_seconds}"
             "frames=${frames}" "samples=${samples}")

# Shot times count from the start of the demo: one in each part's own mode.
foreach(shot "greetings;360;578" "zoomer;320;200" "finale;720;400")
  list(GET shot 0 name)
  list(GET shot 1 wanted_width)
  list(GET shot 2 wanted_height)
  png_size(${OUT}/${name}.png width height)
  if(NOT width EQUAL wanted_width OR NOT height EQUAL wanted_height)
    message(FATAL_ERROR "the ${name} shot is ${width}x${height}, not ${wanted_width}x${wanted_height}")
  endif()
endforeach()
