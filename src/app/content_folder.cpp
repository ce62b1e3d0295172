#include "app/content_folder.h"

#include "common/console.h"

#include <filesystem>

std::string missingContentLine(const std::string& workingFolder) {
    return std::string("ERROR: Content folder '") + kContentFolder + "' not found from '" +
           workingFolder +
           "'. Start the game inside its build folder (cd build && ./kelvarn), or installed, "
           "with 'kelvarn'.";
}

void requireContentFolder() {
    std::error_code error;
    if (std::filesystem::is_directory(kContentFolder, error))
        return;
    const std::filesystem::path here = std::filesystem::current_path(error);
    fatalError(missingContentLine(error ? std::string(".") : here.string()));
}
