# The Windows build's libraries, from the folders scripts/windows-deps built them into (it names
# them in KELVARN_WINDOWS_DEPS_FILE). Static where their licences allow; OpenAL Soft and
# libsndfile (LGPL) are DLLs that go beside the program.
if(NOT KELVARN_WINDOWS_DEPS_FILE OR NOT EXISTS "${KELVARN_WINDOWS_DEPS_FILE}")
  message(FATAL_ERROR "Windows libraries not found: run scripts/windows-deps FILE and pass "
                      "-DKELVARN_WINDOWS_DEPS_FILE=FILE (make windows does both)")
endif()
include(${KELVARN_WINDOWS_DEPS_FILE})

function(kelvarn_windows_library target)
  cmake_parse_arguments(ARG "" "" "INCLUDES;LIBRARIES;DEFINES" ${ARGN})
  add_library(${target} INTERFACE IMPORTED)
  target_include_directories(${target} SYSTEM INTERFACE ${ARG_INCLUDES})
  target_link_libraries(${target} INTERFACE ${ARG_LIBRARIES})
  target_compile_definitions(${target} INTERFACE ${ARG_DEFINES})
endfunction()

set(glfw ${KELVARN_WINDOWS_glfw3})
set(freetype ${KELVARN_WINDOWS_freetype})
set(bullet ${KELVARN_WINDOWS_bullet})
set(assimp ${KELVARN_WINDOWS_assimp})
set(zlib ${KELVARN_WINDOWS_zlib})
set(openal ${KELVARN_WINDOWS_openal_soft})
set(sndfile ${KELVARN_WINDOWS_libsndfile})
set(imgui ${KELVARN_WINDOWS_imgui})
set(stb ${KELVARN_WINDOWS_stb})
set(gtest ${KELVARN_WINDOWS_googletest})

# glm is headers only, the Linux build's own; linked into a folder of its own, because the
# host's include folder must not be searched.
set(glm ${CMAKE_BINARY_DIR}/glm-headers)
file(MAKE_DIRECTORY ${glm})
file(CREATE_LINK /usr/include/glm ${glm}/glm SYMBOLIC)

file(GLOB assimp_library ${assimp}/lib/libassimp*.a)
kelvarn_windows_library(kelvarn_deps
  INCLUDES
    ${glfw}/include ${freetype}/include/freetype2 ${bullet}/include/bullet ${assimp}/include
    ${openal}/include ${sndfile}/include ${imgui}/include/imgui /usr/include/stb ${glm}
  LIBRARIES
    ${imgui}/lib/libimgui.a ${glfw}/lib/libglfw3.a
    ${assimp_library} ${zlib}/lib/libminizip.a ${zlib}/lib/libz.a
    ${freetype}/lib/libfreetype.a
    ${bullet}/lib/libBulletDynamics.a ${bullet}/lib/libBulletCollision.a
    ${bullet}/lib/libLinearMath.a
    ${stb}/lib/libstb.a
    ${openal}/lib/libOpenAL32.dll.a ${sndfile}/lib/libsndfile.dll.a
    opengl32 gdi32 user32 shell32 winmm)

kelvarn_windows_library(kelvarn_gtest INCLUDES ${gtest}/include LIBRARIES ${gtest}/lib/libgtest.a)
add_library(GTest::gtest ALIAS kelvarn_gtest)

# The DLLs the programs load, copied beside them in the build folder and the package.
set(KELVARN_WINDOWS_DLLS ${openal}/bin/OpenAL32.dll ${sndfile}/bin/libsndfile-1.dll)
