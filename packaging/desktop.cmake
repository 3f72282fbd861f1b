# The desktop menu's entry, which starts the demo in a window, and its icon at the sizes of the
# icon theme's folders, drawn by icongen from the greetings part's 8x8 font.
install(FILES retrace.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
set(icons "")
foreach(size 48 256)
  set(icon ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}/retrace.png)
  add_custom_command(
    OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}
    COMMAND icongen ${PROJECT_SOURCE_DIR}/assets/greetings/font8x8.bin ${size} ${icon}
    DEPENDS icongen ${PROJECT_SOURCE_DIR}/assets/greetings/font8x8.bin
    COMMENT "Drawing the ${size}x${size} icon"
    VERBATIM)
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  list(APPEND icons ${icon})
endforeach()
add_custom_target(icons ALL DEPENDS ${icons})
