#include "app/content_folder.h"

#include "common/console.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include <filesystem>

namespace {

#ifdef _WIN32
// A Windows game is unpacked or installed as one folder, its content in "assets" beside the
// program, and started from anywhere (Explorer, a shortcut, a command prompt). Working inside
// that content folder, "../assets/" is the content folder itself.
void enterContentBesideProgram() {
    char program[MAX_PATH * 4];
    const DWORD length = GetModuleFileNameA(nullptr, program, sizeof program);
    if (length == 0 || length >= sizeof program)
        return;
    std::error_code error;
    const std::filesystem::path content = std::filesystem::path(program).parent_path() / "assets";
    if (std::filesystem::is_directory(content, error))
        std::filesystem::current_path(content, error);
}
#endif

}  // namespace

std::string missingContentLine(const std::string& workingFolder) {
#ifdef _WIN32
    const char* howToStart = "Keep the folder 'assets' beside kelvarn.exe.";
#else
    const char* howToStart =
        "Start the game inside its build folder (cd build && ./kelvarn), or installed, with "
        "'kelvarn'.";
#endif
    return std::string("ERROR: Content folder '") + kContentFolder + "' not found from '" +
           workingFolder + "'. " + howToStart;
}

void requireContentFolder() {
#ifdef _WIN32
    enterContentBesideProgram();
#endif
    std::error_code error;
    if (std::filesystem::is_directory(kContentFolder, error))
        return;
    const std::filesystem::path here = std::filesystem::current_path(error);
    fatalError(missingContentLine(error ? std::string(".") : here.string()));
}
