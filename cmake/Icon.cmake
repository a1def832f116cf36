# The program icon: ${CMAKE_BINARY_DIR}/documents/Skyrill.ico with 16 to 256 pixel images at 32 bits
# per pixel, drawn at build time from assets/skyrill-icon.svg (rsvg-convert) and packed (icotool).
if(NOT TARGET skyrill_icon)
  find_program(RSVG_CONVERT rsvg-convert)
  find_program(ICOTOOL icotool)
  if(RSVG_CONVERT AND ICOTOOL)
    set(icon_svg ${CMAKE_SOURCE_DIR}/assets/skyrill-icon.svg)
    set(icon_file ${CMAKE_BINARY_DIR}/documents/Skyrill.ico)
    set(icon_pngs)
    set(icon_commands)
    foreach(size 16 24 32 48 64 128 256)
      set(png ${CMAKE_BINARY_DIR}/icon/skyrill-${size}.png)
      list(APPEND icon_pngs ${png})
      list(APPEND icon_commands COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${icon_svg})
    endforeach()
    add_custom_command(OUTPUT ${icon_file}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icon ${CMAKE_BINARY_DIR}/documents
      ${icon_commands}
      COMMAND ${ICOTOOL} -c -o ${icon_file} ${icon_pngs}
      DEPENDS ${icon_svg}
      COMMENT "Drawing the program icon"
      VERBATIM)
    add_custom_target(skyrill_icon DEPENDS ${icon_file})
  elseif(WIN32)
    message(FATAL_ERROR "rsvg-convert and icotool are needed for the program icon (scripts/install-deps.sh)")
  endif()
endif()
