# The finale's data path: the LZHUF decoder, the archive extractor and the build step that
# appends the packed archive to the linked program.
add_library(finale_archive STATIC archive.cpp lzhuf_decoder.cpp lzhuf_tree.cpp)
target_link_libraries(finale_archive PUBLIC retrace_platform)

# The members of the archive, in index order; a global property, so that the function below
# works from any folder (the demo carries the archive too).
set(FINALE_ARCHIVE_MEMBERS
  ${PROJECT_SOURCE_DIR}/assets/player_tables.bin
  ${PROJECT_SOURCE_DIR}/assets/finale/theend.bin
  ${PROJECT_SOURCE_DIR}/assets/finale.stm
  ${PROJECT_SOURCE_DIR}/assets/finale/theend_palette.bin)
set_property(GLOBAL PROPERTY FINALE_ARCHIVE_MEMBERS ${FINALE_ARCHIVE_MEMBERS})

# finale_append_archive(EXECUTABLE target [OUTPUT name]): makes the target `name` (default
# finale), the file ${CMAKE_CURRENT_BINARY_DIR}/name: the linked program with its archive-base
# cell set to its length and the packed members behind it. A change to the program or to a
# member rebuilds it (packaging/ installs the file as it is), and a test checks that `lzhuf`
# lists its four members and extracts each to the exact bytes of its asset.
function(finale_append_archive)
  cmake_parse_arguments(ARG "" "EXECUTABLE;OUTPUT" "" ${ARGN})
  if(NOT ARG_OUTPUT)
    set(ARG_OUTPUT finale)
  endif()
  get_property(FINALE_ARCHIVE_MEMBERS GLOBAL PROPERTY FINALE_ARCHIVE_MEMBERS)
  set(program_file ${CMAKE_CURRENT_BINARY_DIR}/${ARG_OUTPUT})
  add_custom_command(
    OUTPUT ${program_file}
    COMMAND finale_pack $<TARGET_FILE:${ARG_EXECUTABLE}> ${FINALE_ARCHIVE_MEMBERS} ${program_file}
    DEPENDS ${ARG_EXECUTABLE} finale_pack ${FINALE_ARCHIVE_MEMBERS}
    COMMENT "Appending the packed archive to ${ARG_OUTPUT}"
    VERBATIM)
  add_custom_target(${ARG_OUTPUT} ALL DEPENDS ${program_file})
  add_test(NAME ${ARG_OUTPUT}_archive_members
    COMMAND ${CMAKE_COMMAND} -DLZHUF=$<TARGET_FILE:lzhuf> -DPROGRAM_FILE=${program_file}
            "-DMEMBERS=${FINALE_ARCHIVE_MEMBERS}" -DOUT=${CMAKE_CURRENT_BINARY_DIR}/${ARG_OUTPUT}_members
            -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/tests/archive_members.cmake)
endfunction()

file(GLOB finale_archive_test_sources CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/tests/lzhuf_*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/tests/archive_*.cpp)
add_executable(finale_archive_tests ${finale_archive_test_sources})
target_link_libraries(finale_archive_tests PRIVATE finale_archive lzhuf_tools OpenSSL::Crypto
  GTest::gtest_main)
target_compile_definitions(finale_archive_tests PRIVATE
  RETRACE_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets"
  RETRACE_LZHUF_REFERENCE_DIR="${RETRACE_TESTDATA_DIR}/lzhuf")
gtest_discover_tests(finale_archive_tests)

if(RETRACE_FUZZ)
  retrace_fuzz_instrument(finale_archive)
  add_subdirectory(fuzz)
endif()
