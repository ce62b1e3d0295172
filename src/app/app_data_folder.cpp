#include "app/app_data_folder.h"

#include <cstdlib>
#include <filesystem>

std::string appDataFolder() {
#ifdef _WIN32
    const char* value = std::getenv("APPDATA");
    // A relative one would name a different folder from every working folder.
    if (value != nullptr && std::filesystem::path(value).is_absolute())
        return value;
#endif
    return "";
}
