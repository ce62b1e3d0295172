# The Windows build: the game as a Windows program with its icon and its DLLs beside it, the
# tests run under Wine, and the package (a zip and an installer). Included by CMakeLists.txt.

# A player who starts the game from Explorer or the Start menu gets no console window; its
# messages still go to a standard output that is redirected (kelvarn.exe > messages.txt).
set_target_properties(kelvarn PROPERTIES WIN32_EXECUTABLE ON)

# The program's icon, for Explorer, the Start menu, the installer and the window's own class,
# made from the same drawings the window's icon is loaded from.
find_program(KELVARN_CONVERT convert REQUIRED)
set(KELVARN_ICON ${CMAKE_BINARY_DIR}/kelvarn.ico)
set(icon_sizes 16 32 48 64 128 256)
list(TRANSFORM icon_sizes PREPEND ${CMAKE_SOURCE_DIR}/assets/icons/kelvarn- OUTPUT_VARIABLE icon_pngs)
list(TRANSFORM icon_pngs APPEND .png)
add_custom_command(OUTPUT ${KELVARN_ICON}
  COMMAND ${KELVARN_CONVERT} ${icon_pngs} ${KELVARN_ICON}
  DEPENDS ${icon_pngs}
  COMMENT "Making the Windows icon")
# GLFW gives every window the icon named GLFW_ICON; Explorer shows the first one.
file(WRITE ${CMAKE_BINARY_DIR}/kelvarn.rc "GLFW_ICON ICON \"${KELVARN_ICON}\"\n")
set_source_files_properties(${CMAKE_BINARY_DIR}/kelvarn.rc PROPERTIES OBJECT_DEPENDS ${KELVARN_ICON})
target_sources(kelvarn PRIVATE ${CMAKE_BINARY_DIR}/kelvarn.rc)

# The LGPL libraries are DLLs, found beside the programs that load them.
foreach(target kelvarn kelvarn_tests)
  foreach(dll ${KELVARN_WINDOWS_DLLS})
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${dll} $<TARGET_FILE_DIR:${target}>)
  endforeach()
endforeach()

# The tests run under Wine (the toolchain's emulator) on the display scripts/with-display gives,
# with the Wine prefix and server scripts/with-wine keeps. Each Wine process costs seconds to
# start, so instead of one per test (over half an hour here) they run in a few shards, each one
# process through its share of the tests; gtest's output names every test.
set(KELVARN_TEST_SHARDS 4)
math(EXPR last_shard "${KELVARN_TEST_SHARDS} - 1")
foreach(shard RANGE ${last_shard})
  add_test(NAME unit.shard_${shard} COMMAND kelvarn_tests)
  set_tests_properties(unit.shard_${shard} PROPERTIES TIMEOUT 1800
    ENVIRONMENT "GTEST_TOTAL_SHARDS=${KELVARN_TEST_SHARDS};GTEST_SHARD_INDEX=${shard}")
endforeach()

# One scenario plays the Windows game itself under Wine.
add_test(NAME e2e.wine_game
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/wine_game.sh $<TARGET_FILE:kelvarn> ${CMAKE_SOURCE_DIR})
set_tests_properties(e2e.wine_game PROPERTIES LABELS e2e TIMEOUT 600 RUN_SERIAL TRUE
  SKIP_RETURN_CODE 77)

include(${CMAKE_SOURCE_DIR}/packaging/windows.cmake)
