# retrace_embed(TARGET target NAME symbol FILE path)
# Compiles the bytes of FILE into TARGET. The program reaches them through
#   #include "embedded/<symbol>.h"   ->   std::span<const uint8_t> retrace::embedded::<symbol>()
function(retrace_embed)
  cmake_parse_arguments(ARG "" "TARGET;NAME;FILE" "" ${ARGN})
  set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/embedded)
  set(out_cpp ${out_dir}/${ARG_NAME}.cpp)
  file(MAKE_DIRECTORY ${out_dir})
  add_custom_command(
    OUTPUT ${out_cpp} ${out_dir}/${ARG_NAME}.h
    COMMAND embed_file ${ARG_FILE} ${out_dir} ${ARG_NAME}
    DEPENDS embed_file ${ARG_FILE}
    COMMENT "Embedding ${ARG_FILE} as ${ARG_NAME}"
    VERBATIM)
  target_sources(${ARG_TARGET} PRIVATE ${out_cpp})
  target_include_directories(${ARG_TARGET} PRIVATE ${CMAKE_CURRENT_BINARY_DIR})
endfunction()
