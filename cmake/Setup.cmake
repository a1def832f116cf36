# SkyrillSetup, the installer and remover, one per edition: the payload (a reproducible ZIP of the
# edition's files with their SHA-256 manifest) is embedded as resource 101 and the portable driver in
# the core runs it. Windows build only.
#
#   SkyrillSetup_<e>           <build>/<e>/SkyrillSetup.exe, the shipped installer (needs Skyrill_<e>
#                              and the documents)
#   SkyrillSetup_<e>_fixture   <build>/<e>/fixture/SkyrillSetup.exe, the same program carrying small
#                              stand-in files under the payload's names, for the installer's own tests
enable_language(RC)
find_program(PYTHON3 python3 REQUIRED)
set(SKYRILL_MAKE_PAYLOAD ${CMAKE_SOURCE_DIR}/packaging/make_payload.py)
skyrill_collect(setup_win_sources src/setup)
list(FILTER setup_win_sources INCLUDE REGEX "_win\\.cpp$")

function(skyrill_edition_name edition out)
  if(edition STREQUAL "x1zd")
    set(${out} X1ZD PARENT_SCOPE)
  else()
    set(${out} Standard PARENT_SCOPE)
  endif()
endfunction()

# skyrill_setup_exe(<target> <edition> <folder> <payload zip>): the installer carrying that payload.
function(skyrill_setup_exe target edition folder payload)
  skyrill_edition_name(${edition} name)
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  # The application manifest (id 1, type 24 RT_MANIFEST: run as the invoking user) and the version
  # resource, whose description names the edition.
  set(manifest ${CMAKE_SOURCE_DIR}/src/setup/SkyrillSetup.manifest)
  set(version_rc ${CMAKE_CURRENT_BINARY_DIR}/${target}-version.rc)
  skyrill_version_rc(SkyrillSetup "Skyrill ${name} installer and remover" ${version_rc})
  set(lines "101 RCDATA \"${payload}\"\n1 24 \"${manifest}\"\n#include \"${version_rc}\"\n")
  if(TARGET skyrill_icon)
    string(APPEND lines "1 ICON \"${CMAKE_BINARY_DIR}/documents/Skyrill.ico\"\n")
  endif()
  file(GENERATE OUTPUT ${rc} CONTENT "${lines}")
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${payload};${manifest};${version_rc}")
  add_executable(${target} WIN32 ${setup_win_sources} ${rc})
  target_link_libraries(${target} PRIVATE skyrill_core)
  target_compile_definitions(${target} PRIVATE SKYRILL_SETUP_EDITION="${name}")
  target_link_options(${target} PRIVATE -municode)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME SkyrillSetup RUNTIME_OUTPUT_DIRECTORY ${folder})
  add_custom_target(${target}_payload DEPENDS ${payload})
  add_dependencies(${target} ${target}_payload)
  if(TARGET skyrill_icon)
    add_dependencies(${target} skyrill_icon)
  endif()
endfunction()

foreach(edition IN LISTS SKYRILL_EDITIONS)
  skyrill_edition_name(${edition} name)

  set(fixture_zip ${CMAKE_BINARY_DIR}/${edition}/fixture/payload.zip)
  add_custom_command(OUTPUT ${fixture_zip}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/${edition}/fixture
    COMMAND ${PYTHON3} ${SKYRILL_MAKE_PAYLOAD} --out ${fixture_zip} --edition ${name} --fixture
    DEPENDS ${SKYRILL_MAKE_PAYLOAD}
    COMMENT "Installer test fixture payload (${name})" VERBATIM)
  skyrill_setup_exe(SkyrillSetup_${edition}_fixture ${edition} ${CMAKE_BINARY_DIR}/${edition}/fixture ${fixture_zip})

  # The shipped installer needs the desktop program and the documents.
  if(TARGET Skyrill_${edition} AND TARGET skyrill_documents)
    set(docs ${CMAKE_BINARY_DIR}/documents)
    set(inputs
      Skyrill.exe=$<TARGET_FILE:Skyrill_${edition}>
      SkyrillQuery.exe=$<TARGET_FILE:SkyrillQuery>
      Skyrill.ico=${docs}/Skyrill.ico
      Skyrill_Artwork.png=${docs}/Skyrill_Artwork.png
      Skyrill_Data_Sources.html=${docs}/Skyrill_Data_Sources.html
      Skyrill_Operating_Guide.pdf=${docs}/Skyrill_Operating_Guide.pdf
      Safe_Start.cmd=${docs}/Safe_Start.cmd
      Startup_Instructions.txt=${docs}/Startup_Instructions.txt)
    if(name STREQUAL "X1ZD")
      list(APPEND inputs X1ZD_Reference_Seed.json=${docs}/X1ZD_Reference_Seed.json)
    endif()
    set(zip ${CMAKE_BINARY_DIR}/${edition}/payload.zip)
    add_custom_command(OUTPUT ${zip}
      COMMAND ${PYTHON3} ${SKYRILL_MAKE_PAYLOAD} --out ${zip} --edition ${name} ${inputs}
      DEPENDS ${SKYRILL_MAKE_PAYLOAD} Skyrill_${edition} SkyrillQuery skyrill_documents
      COMMENT "Installer payload (${name})" VERBATIM)
    skyrill_setup_exe(SkyrillSetup_${edition} ${edition} ${CMAKE_BINARY_DIR}/${edition} ${zip})
  endif()
endforeach()
