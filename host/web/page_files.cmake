# Copies the page's files into the site, telling the page how many bytes of retrace.bin are the
# module (the archive follows them).
file(SIZE ${WASM} module_bytes)
foreach(source ${PAGE_SOURCES})
  get_filename_component(name ${source} NAME)
  configure_file(${source} ${SITE}/${name} @ONLY)
endforeach()
