# The desktop program Skyrill.exe, once per edition (<build>/<edition>/Skyrill.exe) and once more per
# edition as a test build with injected failures (<build>/<edition>/testhooks/Skyrill.exe). Everything
# but the entry is compiled once, into skyrill_shell.
include(${CMAKE_SOURCE_DIR}/cmake/Icon.cmake)

skyrill_collect(shell_sources src/shell)
add_library(skyrill_shell STATIC ${shell_sources})
target_link_libraries(skyrill_shell PUBLIC skyrill_core)

set(SKYRILL_ICON_FILE ${CMAKE_BINARY_DIR}/documents/Skyrill.ico)
configure_file(${CMAKE_SOURCE_DIR}/src/shell/program/skyrill.rc.in ${CMAKE_BINARY_DIR}/shell/skyrill.rc @ONLY)
set_source_files_properties(${CMAKE_BINARY_DIR}/shell/skyrill.rc PROPERTIES OBJECT_DEPENDS ${SKYRILL_ICON_FILE})

function(skyrill_desktop target edition folder hooks)
  add_executable(${target} WIN32 ${CMAKE_SOURCE_DIR}/src/shell/program/main_win.cpp
                                 ${CMAKE_BINARY_DIR}/shell/skyrill.rc)
  target_link_libraries(${target} PRIVATE skyrill_shell)
  target_link_options(${target} PRIVATE -municode)
  target_compile_definitions(${target} PRIVATE SKYRILL_TEST_HOOKS=${hooks})
  if(edition STREQUAL "x1zd")
    target_compile_definitions(${target} PRIVATE SKYRILL_EDITION_X1ZD)
  endif()
  set_target_properties(${target} PROPERTIES OUTPUT_NAME Skyrill RUNTIME_OUTPUT_DIRECTORY ${folder})
  add_dependencies(${target} skyrill_icon)
endfunction()

foreach(edition IN LISTS SKYRILL_EDITIONS)
  skyrill_desktop(Skyrill_${edition} ${edition} ${CMAKE_BINARY_DIR}/${edition} 0)
  skyrill_desktop(Skyrill_${edition}_testhooks ${edition} ${CMAKE_BINARY_DIR}/${edition}/testhooks 1)
endforeach()

# Benchmark helper: times the view switches of a running Skyrill.exe (bench/desktop_bench.sh).
add_executable(skyrill_view_bench EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/bench/desktop/view_switch_win.cpp)
target_link_options(skyrill_view_bench PRIVATE -municode)
target_link_libraries(skyrill_view_bench PRIVATE user32)
