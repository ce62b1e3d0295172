# Installing and packaging, laid out as Debian games are: the program under lib/games, its
# content under share/games, and a launcher in games/ that starts it from the content folder.
# `cmake --install build --prefix DIR` installs into any prefix; `make package` builds the .deb.

set(KELVARN_PROGRAM_DIR lib/games/kelvarn)
set(KELVARN_CONTENT_DIR share/games/kelvarn)
set(KELVARN_FONT /usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf)
set(PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
set(PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)

install(TARGETS kelvarn DESTINATION ${KELVARN_PROGRAM_DIR})

configure_file(${PACKAGING_DIR}/kelvarn.in ${PACKAGING_OUT}/kelvarn @ONLY)
install(PROGRAMS ${PACKAGING_OUT}/kelvarn DESTINATION games)

# The font is Debian's Liberation Sans, which the package depends on rather than copies. The
# icons go to the desktop's theme too, and stay with the content, where the game reads its
# window's icon.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${KELVARN_CONTENT_DIR}/assets
        PATTERN fonts EXCLUDE)
install(CODE "
  set(fonts \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${KELVARN_CONTENT_DIR}/assets/fonts\")
  file(MAKE_DIRECTORY \"\${fonts}\")
  # Relative where the prefix is /usr, as the package has it, so the link stays inside /usr.
  if(CMAKE_INSTALL_PREFIX MATCHES \"/usr$\")
    file(RELATIVE_PATH target \"/usr/${KELVARN_CONTENT_DIR}/assets/fonts\" \"${KELVARN_FONT}\")
  else()
    set(target \"${KELVARN_FONT}\")
  endif()
  file(CREATE_LINK \"\${target}\" \"\${fonts}/arial.ttf\" SYMBOLIC)
  message(STATUS \"Installing: \${fonts}/arial.ttf -> \${target}\")
")

# Software centres pair the metainfo with the desktop entry by the one id both files are named by.
set(KELVARN_APP_ID io.github.kelvarn.Kelvarn)
install(FILES ${PACKAGING_DIR}/${KELVARN_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${PACKAGING_DIR}/${KELVARN_APP_ID}.metainfo.xml DESTINATION share/metainfo)
foreach(size 16 32 48 64 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/assets/icons/kelvarn-${size}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME kelvarn.png)
endforeach()
install(FILES ${PACKAGING_DIR}/kelvarn.svg DESTINATION share/icons/hicolor/scalable/apps)

# Debian wants the manual page and the changelog compressed, and reproducibly so.
find_program(GZIP gzip REQUIRED)
foreach(doc kelvarn.6 changelog)
  add_custom_command(OUTPUT ${PACKAGING_OUT}/${doc}.gz
    COMMAND ${GZIP} -9nc ${PACKAGING_DIR}/${doc} > ${PACKAGING_OUT}/${doc}.gz
    DEPENDS ${PACKAGING_DIR}/${doc})
endforeach()
add_custom_target(packaging_docs ALL DEPENDS ${PACKAGING_OUT}/kelvarn.6.gz ${PACKAGING_OUT}/changelog.gz)
install(FILES ${PACKAGING_OUT}/kelvarn.6.gz DESTINATION share/man/man6)
install(FILES ${PACKAGING_OUT}/changelog.gz ${PACKAGING_DIR}/copyright DESTINATION share/doc/kelvarn)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelvarn)
set(CPACK_PACKAGE_VENDOR "The Kelvarn developers")
set(CPACK_PACKAGE_CONTACT "Kelvarn developers <kelvarn@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "first-person game: defend two trash cans against raccoons")
set(CPACK_PACKAGE_DESCRIPTION
  "Fourteen raccoons come down the street for your two trash cans. Walk with\n"
  "W A S D, look around with the mouse and shoot with the left button: one hit\n"
  "removes a raccoon. Win by stopping them all before the cans are eaten empty.\n"
  "The street is drawn with a cel shader and ink outlines, and every sound comes\n"
  "from its place in the street. Needs OpenGL 4.3.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-liberation2)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# Only what is installed above; the tests and tools are not part of the game.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};Kelvarn;ALL;/")
include(CPack)
