# The Windows package: kelvarn.exe with its DLLs and its content in one folder, a README for
# the player and every licence; `make windows-package` makes a zip of it and a 64-bit installer
# (Start menu entry, uninstaller, icon). The game finds its content beside the program.

# make windows-package builds the game alone first; the tests are no part of the package.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
install(TARGETS kelvarn RUNTIME DESTINATION .)
install(FILES ${KELVARN_WINDOWS_DLLS} DESTINATION .)
# The font is Debian's Liberation Sans, copied into assets/fonts by scripts/install-deps.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION assets)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/windows/README.txt DESTINATION .)

# Each library's terms, under the name the README's table gives it.
foreach(library glfw3 freetype bullet assimp zlib openal_soft libsndfile imgui stb)
  string(REPLACE "_" "-" name ${library})
  install(DIRECTORY ${KELVARN_WINDOWS_${library}}/licences/ DESTINATION licences/${name})
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/packaging/windows/kelvarn-licence.txt DESTINATION licences
        RENAME kelvarn.txt)
install(FILES /usr/share/doc/libglm-dev/copyright DESTINATION licences/glm)
install(FILES /usr/share/doc/mingw-w64-x86-64-dev/copyright DESTINATION licences/mingw-w64)
install(FILES /usr/share/doc/fonts-liberation2/copyright DESTINATION licences/fonts-liberation2)

set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_PACKAGE_NAME Kelvarn)
set(CPACK_PACKAGE_VENDOR "The Kelvarn developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "First-person game: defend two trash cans against raccoons")
set(CPACK_PACKAGE_FILE_NAME kelvarn-${PROJECT_VERSION}-windows-x64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Kelvarn)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Kelvarn)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/packaging/windows/kelvarn-licence.txt)
set(CPACK_STRIP_FILES ON)
# Only what is installed above; the tests are not part of the game.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};Kelvarn;ALL;/")

# 64-bit throughout: the installer itself (see makensis-amd64, so its uninstaller entry goes to
# the 64-bit registry) and the folder it offers.
set(CPACK_NSIS_EXECUTABLE ${CMAKE_SOURCE_DIR}/packaging/windows/makensis-amd64)
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_DISPLAY_NAME Kelvarn)
set(CPACK_NSIS_PACKAGE_NAME Kelvarn)
set(CPACK_NSIS_MUI_ICON ${KELVARN_ICON})
set(CPACK_NSIS_MUI_UNIICON ${KELVARN_ICON})
set(CPACK_NSIS_INSTALLED_ICON_NAME kelvarn.exe)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
# CPack's own Start menu entries point into bin\; the game stands in the folder's root.
set(CPACK_NSIS_CREATE_ICONS_EXTRA
  "CreateShortCut '$SMPROGRAMS\\\\$STARTMENU_FOLDER\\\\Kelvarn.lnk' '$INSTDIR\\\\kelvarn.exe'")
set(CPACK_NSIS_DELETE_ICONS_EXTRA "Delete '$SMPROGRAMS\\\\$START_MENU\\\\Kelvarn.lnk'")
include(CPack)
