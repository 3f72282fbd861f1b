# The finale's data path: the LZHUF decoder, the archive extractor and the build step that
# appends the packed archive to the linked program.
add_library(finale_archive STATIC archive.cpp)
target_link_libraries(finale_archive PUBLIC retrace_platform)

# finale_append_archive(EXECUTABLE target): makes the target `finale`, the linked program with
# its archive behind it. Stand-in: a plain copy.
function(finale_append_archive)
  cmake_parse_arguments(ARG "" "EXECUTABLE" "" ${ARGN})
  add_custom_command(
    OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/finale
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${ARG_EXECUTABLE}> ${CMAKE_CURRENT_BINARY_DIR}/finale
    DEPENDS ${ARG_EXECUTABLE}
    VERBATIM)
  add_custom_target(finale ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/finale)
endfunction()
