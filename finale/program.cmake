# The finale program: closing effect, driver and the executable.
add_library(finale_program STATIC closing_effect.cpp finale.cpp program_info.cpp)
target_link_libraries(finale_program PUBLIC retrace_platform retrace_player finale_archive)

add_executable(finale_executable main.cpp)
target_link_libraries(finale_executable PRIVATE finale_program retrace_host)
finale_append_archive(EXECUTABLE finale_executable)

# The tests of the effect and the driver; the archive's and the decoder's tests have their own.
file(GLOB finale_program_test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
list(FILTER finale_program_test_sources EXCLUDE REGEX "/(lzhuf|archive)_[^/]*$")
add_executable(finale_program_tests ${finale_program_test_sources})
target_link_libraries(finale_program_tests PRIVATE finale_program retrace_host lzhuf_tools
                                            GTest::gtest_main)
# The driver's tests run the program over the archive of its program file.
add_dependencies(finale_program_tests finale)
target_compile_definitions(finale_program_tests PRIVATE
  FINALE_PROGRAM_FILE="${CMAKE_CURRENT_BINARY_DIR}/finale"
  FINALE_MODULE_ASSET="${PROJECT_SOURCE_DIR}/assets/finale.stm")
gtest_discover_tests(finale_program_tests)

# The whole program file, archive included, as a user runs it.
foreach(answer_and_device "y;sb" "n;none")
  list(GET answer_and_device 0 answer)
  list(GET answer_and_device 1 device)
  add_test(NAME finale_headless_run_answering_${answer}
    COMMAND ${CMAKE_COMMAND} -DFINALE=${CMAKE_CURRENT_BINARY_DIR}/finale -DANSWER=${answer}
            -DSOUND_DEVICE=${device} -DOUT=${CMAKE_CURRENT_BINARY_DIR}/headless_${answer}
            -P ${CMAKE_CURRENT_SOURCE_DIR}/tests/headless_run.cmake)
endforeach()
add_test(NAME finale_headless_run_ctrl_c_at_the_question
  COMMAND ${CMAKE_COMMAND} -DFINALE=${CMAKE_CURRENT_BINARY_DIR}/finale
          -DOUT=${CMAKE_CURRENT_BINARY_DIR}/headless_ctrl_c
          -P ${CMAKE_CURRENT_SOURCE_DIR}/tests/ctrl_c_run.cmake)
