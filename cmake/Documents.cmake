# The documents the installer ships beside the programs, made at build time from sources in the
# repository with host tools (the same in the native and the cross build):
#   Skyrill.ico                  assets/skyrill-icon.svg, seven sizes at 32 bits per pixel
# Every output lands in ${CMAKE_BINARY_DIR}/documents/ and is the same, byte for byte, on every build
# from the same sources.

set(SKYRILL_DOCUMENTS_DIR ${CMAKE_BINARY_DIR}/documents)
file(MAKE_DIRECTORY ${SKYRILL_DOCUMENTS_DIR})

find_program(SKYRILL_RSVG rsvg-convert REQUIRED)   # Debian librsvg2-bin
find_program(SKYRILL_ICOTOOL icotool REQUIRED)     # Debian icoutils

# The program icon. The largest image is stored as PNG inside the icon file (as Windows expects for
# 256 px), the others as 32-bit images with alpha.
set(icon_svg ${CMAKE_SOURCE_DIR}/assets/skyrill-icon.svg)
set(icon_work ${CMAKE_BINARY_DIR}/documents-work/icon)
set(icon_sizes 16 24 32 48 64 128)
set(icon_commands)
set(icon_pngs)
foreach(size IN LISTS icon_sizes ITEMS 256)
  list(APPEND icon_commands COMMAND ${SKYRILL_RSVG} --width=${size} --height=${size} --format=png
       --output=${icon_work}/icon-${size}.png ${icon_svg})
endforeach()
foreach(size IN LISTS icon_sizes)
  list(APPEND icon_pngs ${icon_work}/icon-${size}.png)
endforeach()
add_custom_command(
  OUTPUT ${SKYRILL_DOCUMENTS_DIR}/Skyrill.ico
  COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_work}
  ${icon_commands}
  COMMAND ${SKYRILL_ICOTOOL} --create --output=${SKYRILL_DOCUMENTS_DIR}/Skyrill.ico
          ${icon_pngs} --raw=${icon_work}/icon-256.png
  DEPENDS ${icon_svg}
  COMMENT "Drawing the program icon Skyrill.ico"
  VERBATIM)
add_custom_target(skyrill_icon ALL DEPENDS ${SKYRILL_DOCUMENTS_DIR}/Skyrill.ico)
