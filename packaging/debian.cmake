# `cpack -G DEB` in a release build folder: one package, `retrace`, whose library dependencies
# dpkg-shlibdeps finds in the installed programs.
set(CPACK_PACKAGE_NAME retrace)
set(CPACK_PACKAGE_VENDOR "The Retrace developers")
set(CPACK_PACKAGE_CONTACT "The Retrace developers <retrace@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "three-part VGA demo in the style of 1993")
# The long description, after the summary line; cpack indents it and marks the empty line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [=[Retrace is a demo in three parts (greetings, zoomer and finale) with
tracker music, written as native programs that drive a deterministic
virtual PC: VGA, timer, interrupt controller, keyboard, Sound Blaster and
Covox, BIOS and DOS.

retrace-demo shows the three parts in turn in a window, or records them
headless as pictures, sound, video and a JSON report. The package also
holds each part as its own command, an STM module player (retrace-stmplay)
and the LZHUF archiver that packs the last part's data (retrace-lzhuf).]=])
set(CPACK_DEBIAN_PACKAGE_SECTION misc)  # "games" would ask for the programs in /usr/games
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# ffmpeg records --video; every other feature works without it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS ffmpeg)
if(web_site_given)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS python3)  # retrace-web serves the page with Python's server
endif()
set(CPACK_STRIP_FILES OFF)  # a release build links the programs stripped (see CMakeLists.txt)

# Debian's documentation files: the copyright in its machine-readable format and the changelog,
# compressed without a time stamp.
set(copyright ${CMAKE_CURRENT_BINARY_DIR}/doc/copyright)
file(READ copyright copyright_text)
if(web_site_given)
  file(READ copyright-web web_copyright_text)
  string(APPEND copyright_text "\n${web_copyright_text}")
endif()
file(WRITE ${copyright} "${copyright_text}")
configure_file(changelog.in ${CMAKE_CURRENT_BINARY_DIR}/doc/changelog @ONLY)
add_custom_command(
  OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/doc/changelog.gz
  COMMAND gzip -9nkf ${CMAKE_CURRENT_BINARY_DIR}/doc/changelog
  DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/doc/changelog
  VERBATIM)
add_custom_target(debian_changelog ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/doc/changelog.gz)
install(FILES ${copyright} ${CMAKE_CURRENT_BINARY_DIR}/doc/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

include(CPack)
