# The web build (emcmake): the programs and the web front end compiled to WebAssembly.
#   RETRACE_NATIVE_TOOLS      retrace-tools.cmake of a native build, whose tools make the data
#   RETRACE_SAMPLERATE_SOURCE the libsamplerate source tree, compiled here for the browser
# Only the target `web_site` is built: the native-only packages stand in as empty targets, so
# that the rest of the tree configures unchanged. emcc's own SDL headers give the key numbers
# of the window's scan-code table.
if(NOT EXISTS "${RETRACE_NATIVE_TOOLS}")
  message(FATAL_ERROR "RETRACE_NATIVE_TOOLS must name the retrace-tools.cmake of a native build")
endif()
include(${RETRACE_NATIVE_TOOLS})

foreach(native_only PNG::PNG SDL2::SDL2 GTest::gtest GTest::gtest_main benchmark::benchmark
                    benchmark::benchmark_main OpenSSL::Crypto)
  add_library(${native_only} INTERFACE IMPORTED)
endforeach()

# Programs end through DOS by unwinding their stack with an exception.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# The sound resampler, with only the converter that the listener's sound uses.
if(NOT EXISTS "${RETRACE_SAMPLERATE_SOURCE}/src/samplerate.c")
  message(FATAL_ERROR "RETRACE_SAMPLERATE_SOURCE must name a libsamplerate source tree")
endif()
add_library(samplerate_web STATIC
  ${RETRACE_SAMPLERATE_SOURCE}/src/samplerate.c
  ${RETRACE_SAMPLERATE_SOURCE}/src/src_linear.c
  ${RETRACE_SAMPLERATE_SOURCE}/src/src_sinc.c
  ${RETRACE_SAMPLERATE_SOURCE}/src/src_zoh.c)
target_include_directories(samplerate_web PUBLIC ${RETRACE_SAMPLERATE_SOURCE}/include)
target_compile_definitions(samplerate_web PRIVATE HAVE_STDBOOL_H ENABLE_SINC_MEDIUM_CONVERTER
                                                  PACKAGE="libsamplerate" VERSION="0.2.2")
target_compile_options(samplerate_web PRIVATE -w)
