# The desktop program Skyrill.exe, once per edition (<build>/<edition>/Skyrill.exe) and once more per
# edition as a test build with injected failures (<build>/<edition>/testhooks/Skyrill.exe). Everything
# but the entry is compiled twice, into skyrill_shell for the shipped program and, with the test hooks
# (SKYRILL_TEST_HOOKS=1), into skyrill_shell_testhooks.

skyrill_collect(shell_sources src/shell)
foreach(hooks 0 1)
  if(hooks)
    set(shell_library skyrill_shell_testhooks)
  else()
    set(shell_library skyrill_shell)
  endif()
  add_library(${shell_library} STATIC ${shell_sources})
  target_link_libraries(${shell_library} PUBLIC skyrill_core)
  target_compile_definitions(${shell_library} PUBLIC SKYRILL_TEST_HOOKS=${hooks})
endforeach()

set(SKYRILL_ICON_FILE ${CMAKE_BINARY_DIR}/documents/Skyrill.ico)
configure_file(${CMAKE_SOURCE_DIR}/src/shell/program/skyrill.rc.in ${CMAKE_BINARY_DIR}/shell/skyrill.rc @ONLY)
set_source_files_properties(${CMAKE_BINARY_DIR}/shell/skyrill.rc PROPERTIES OBJECT_DEPENDS ${SKYRILL_ICON_FILE})

function(skyrill_desktop target edition folder hooks)
  add_executable(${target} WIN32 ${CMAKE_SOURCE_DIR}/src/shell/program/desktop_main_win.cpp
                                 ${CMAKE_BINARY_DIR}/shell/skyrill.rc)
  if(hooks)
    target_link_libraries(${target} PRIVATE skyrill_shell_testhooks)
  else()
    target_link_libraries(${target} PRIVATE skyrill_shell)
  endif()
  target_link_options(${target} PRIVATE -municode)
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
target_include_directories(skyrill_view_bench PRIVATE ${CMAKE_SOURCE_DIR}/src)  # app/ids.h
