# retrace_fuzz_instrument(target): with RETRACE_FUZZ, gives the library that reads untrusted
# bytes the fuzzer's coverage and the sanitizers, so that findings point inside it.
function(retrace_fuzz_instrument target)
  target_compile_options(${target} PRIVATE
    -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all)
  target_link_options(${target} PUBLIC -fsanitize=address,undefined)
endfunction()
