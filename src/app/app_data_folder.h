#pragma once

#include <string>

/// Windows: the folder "%APPDATA%" names (the roaming application data of the player), where the
/// game keeps "kelvarn\config.ini" and "kelvarn\records.ini"; empty when the variable is unset
/// or not an absolute path. Elsewhere always empty: the XDG base directories apply there.
std::string appDataFolder();
