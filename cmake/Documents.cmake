# The documents the installer ships beside the programs, made at build time from sources in the
# repository with host tools (the same in the native and the cross build):
#   Skyrill.ico                   assets/skyrill-icon.svg, seven sizes at 32 bits per pixel
#   Skyrill_Artwork.png           assets/skyrill-artwork.svg
#   Skyrill_Operating_Guide.pdf   docs/guide/guide.html and guide.css, with the screenshots found in
#                                 docs/screenshots/ (HTML to PDF with WeasyPrint)
#   Skyrill_Data_Sources.html     docs/guide/data-sources.html, one self-contained page
# The guide and the data-sources page name the version of the programs: CMake's project version takes
# the place of @VERSION@ in their sources.
#   Safe_Start.cmd, Startup_Instructions.txt
#                                 docs/guide/, written with CR LF line ends
#   X1ZD_Reference_Seed.json      docs/seed/, made by scripts/make-seed.sh with the demo generator
# Every output lands in ${CMAKE_BINARY_DIR}/documents/ and is the same, byte for byte, on every build
# from the same sources: the PDF's dates and font subsets follow SKYRILL_DOCUMENTS_EPOCH.

set(SKYRILL_DOCUMENTS_DIR ${CMAKE_BINARY_DIR}/documents)
set(SKYRILL_DOCUMENTS_EPOCH 1767225600 CACHE STRING
    "Time stamp (seconds since 1970, UTC) written into the operating guide PDF")
file(MAKE_DIRECTORY ${SKYRILL_DOCUMENTS_DIR})

find_program(SKYRILL_RSVG rsvg-convert REQUIRED)     # Debian librsvg2-bin
find_program(SKYRILL_ICOTOOL icotool REQUIRED)       # Debian icoutils
find_program(SKYRILL_WEASYPRINT weasyprint REQUIRED) # Debian weasyprint
find_program(SKYRILL_PYTHON3 python3 REQUIRED)

set(documents_script ${CMAKE_SOURCE_DIR}/scripts/documents.py)
set(documents_work ${CMAKE_BINARY_DIR}/documents-work)

# The program icon. The largest image is stored as PNG inside the icon file (as Windows expects for
# 256 px), the others as 32-bit images with alpha.
set(icon_svg ${CMAKE_SOURCE_DIR}/assets/skyrill-icon.svg)
set(icon_work ${documents_work}/icon)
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

# The artwork.
set(artwork_svg ${CMAKE_SOURCE_DIR}/assets/skyrill-artwork.svg)
add_custom_command(
  OUTPUT ${SKYRILL_DOCUMENTS_DIR}/Skyrill_Artwork.png
  COMMAND ${SKYRILL_RSVG} --format=png --output=${SKYRILL_DOCUMENTS_DIR}/Skyrill_Artwork.png ${artwork_svg}
  DEPENDS ${artwork_svg}
  COMMENT "Drawing Skyrill_Artwork.png"
  VERBATIM)

# The operating guide: the HTML source is completed (style sheet inlined, pictures that exist put in,
# figures of missing screenshots left out) and printed to PDF. The icon and the artwork in the guide
# are drawn from their SVG sources here again, so that this rule depends on sources only.
set(guide_dir ${CMAKE_SOURCE_DIR}/docs/guide)
set(guide_work ${documents_work}/guide)
file(GLOB guide_screenshots CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/screenshots/*.png)
# The list of screenshots found, rewritten only when it changes: a screenshot taken away makes the
# guide be printed again too.
file(CONFIGURE OUTPUT ${guide_work}/screenshots.txt CONTENT "${guide_screenshots}\n")
add_custom_command(
  OUTPUT ${SKYRILL_DOCUMENTS_DIR}/Skyrill_Operating_Guide.pdf
  COMMAND ${CMAKE_COMMAND} -E make_directory ${guide_work}
  COMMAND ${SKYRILL_RSVG} --format=png --output=${guide_work}/artwork.png ${artwork_svg}
  COMMAND ${SKYRILL_RSVG} --width=128 --height=128 --format=png --output=${guide_work}/icon.png ${icon_svg}
  COMMAND ${SKYRILL_PYTHON3} ${documents_script} guide
          --source ${guide_dir}/guide.html --css ${guide_dir}/guide.css
          --screenshots ${CMAKE_SOURCE_DIR}/docs/screenshots --work ${guide_work} --version ${PROJECT_VERSION}
  COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${SKYRILL_DOCUMENTS_EPOCH}
          ${SKYRILL_WEASYPRINT} --quiet ${guide_work}/guide.html ${SKYRILL_DOCUMENTS_DIR}/Skyrill_Operating_Guide.pdf
  DEPENDS ${guide_dir}/guide.html ${guide_dir}/guide.css ${guide_screenshots} ${guide_work}/screenshots.txt
          ${documents_script}
          ${artwork_svg} ${icon_svg}
  COMMENT "Printing the operating guide Skyrill_Operating_Guide.pdf"
  VERBATIM)

# The data-sources page is shipped as written but for the version; the recovery texts get CR LF line ends.
add_custom_command(
  OUTPUT ${SKYRILL_DOCUMENTS_DIR}/Skyrill_Data_Sources.html
  COMMAND ${SKYRILL_PYTHON3} ${documents_script} page --version ${PROJECT_VERSION} ${guide_dir}/data-sources.html
          ${SKYRILL_DOCUMENTS_DIR}/Skyrill_Data_Sources.html
  DEPENDS ${guide_dir}/data-sources.html ${documents_script}
  VERBATIM)
foreach(name Safe_Start.cmd Startup_Instructions.txt)
  add_custom_command(
    OUTPUT ${SKYRILL_DOCUMENTS_DIR}/${name}
    COMMAND ${SKYRILL_PYTHON3} ${documents_script} crlf ${guide_dir}/${name} ${SKYRILL_DOCUMENTS_DIR}/${name}
    DEPENDS ${guide_dir}/${name} ${documents_script}
    VERBATIM)
endforeach()
add_custom_command(
  OUTPUT ${SKYRILL_DOCUMENTS_DIR}/X1ZD_Reference_Seed.json
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/docs/seed/X1ZD_Reference_Seed.json
          ${SKYRILL_DOCUMENTS_DIR}/X1ZD_Reference_Seed.json
  DEPENDS ${CMAKE_SOURCE_DIR}/docs/seed/X1ZD_Reference_Seed.json
  VERBATIM)

# Skyrill.ico belongs to skyrill_icon (the desktop program's resource needs it early).
set(SKYRILL_DOCUMENTS
    ${SKYRILL_DOCUMENTS_DIR}/Skyrill_Artwork.png
    ${SKYRILL_DOCUMENTS_DIR}/Skyrill_Operating_Guide.pdf
    ${SKYRILL_DOCUMENTS_DIR}/Skyrill_Data_Sources.html
    ${SKYRILL_DOCUMENTS_DIR}/Safe_Start.cmd
    ${SKYRILL_DOCUMENTS_DIR}/Startup_Instructions.txt
    ${SKYRILL_DOCUMENTS_DIR}/X1ZD_Reference_Seed.json)
add_custom_target(skyrill_documents ALL DEPENDS ${SKYRILL_DOCUMENTS})
add_dependencies(skyrill_documents skyrill_icon)
