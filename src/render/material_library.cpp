/*
 * Checks a Wavefront material library before the model loader uses it. The file must be a regular,
 * readable file of text. Every statement with numeric arguments needs the right count of numbers,
 * every map statement needs an argument and every newmtl a name. At least one material must be
 * defined. The text is read whole and split into lines, with anything after '#' cut off, and each
 * line is split into a keyword and its arguments.
 */
#include "render/material_library.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace {

// strtod must consume the whole token: "0.5" passes, while "0.5x" and an empty token do not.
bool isNumber(const std::string& token) {
    char* end = nullptr;
    std::strtod(token.c_str(), &end);
    return !token.empty() && end == token.c_str() + token.size();
}

// Statements whose arguments are numbers, and how many they take.
bool wellFormedNumbers(const std::string& keyword, const std::vector<std::string>& args) {
    const bool colour =
        keyword == "Ka" || keyword == "Kd" || keyword == "Ks" || keyword == "Ke" || keyword == "Tf";
    if (colour) {
        // "Kd spectral file.rfl" and "Kd xyz x y z" are other ways of giving a colour.
        if (!args.empty() && args[0] == "spectral") {
            return args.size() >= 2;
        }
        // With an "xyz" prefix the numbers start at the second argument. One number or three are
        // accepted, so "Kd 0.5" and "Kd xyz 1 2 3" pass and "Kd 1 2" fails.
        const size_t first = !args.empty() && args[0] == "xyz" ? 1 : 0;
        const size_t count = args.size() - first;
        if (count != 1 && count != 3) {
            return false;
        }
        for (size_t i = first; i < args.size(); ++i) {
            if (!isNumber(args[i])) {
                return false;
            }
        }
        return true;
    }
    // "d -halo 0.5" dissolves against the view direction.
    const size_t first = keyword == "d" && !args.empty() && args[0] == "-halo" ? 1 : 0;
    // Every other numeric keyword takes exactly one number, after the optional -halo for d: "Ns
    // 10" passes, while "Ns" and "Ns 10 20" fail.
    return args.size() == first + 1 && isNumber(args[first]);
}

bool isText(const std::string& bytes) {
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // Control bytes other than tab, newline and carriage return reject the file; bytes from
        // 0x80 up pass.
        if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') {
            return false;
        }
    }
    return true;
}

}  // namespace

bool usableMaterialLibrary(const std::string& path, std::vector<std::string>* names) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return false;
    }
    const std::string bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    if (file.bad() || !isText(bytes)) {
        return false;
    }
    static const char* const kNumeric[] = {"Ka", "Kd", "Ks", "Ke",    "Tf",        "Ns",
                                           "Ni", "d",  "Tr", "illum", "sharpness", "Pr",
                                           "Pm", "Ps", "Pc", "Pcr",   "aniso",     "anisor"};
    int materials = 0;
    std::istringstream lines(bytes);
    for (std::string line; std::getline(lines, line);) {
        // A line holding only a comment is left with no keyword and is skipped below.
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string keyword;
        if (!(words >> keyword)) {
            continue;
        }
        std::vector<std::string> args;
        for (std::string word; words >> word;) {
            args.push_back(word);
        }
        if (keyword == "newmtl") {
            if (args.empty()) {
                return false;
            }
            ++materials;
            if (names != nullptr) {
                names->push_back(args[0]);
            }
            continue;
        }
        bool numeric = false;
        for (const char* name : kNumeric) {
            numeric = numeric || keyword == name;
        }
        if (numeric && !wellFormedNumbers(keyword, args)) {
            return false;
        }
        // A map statement names its file last, after any options.
        const bool map = keyword.rfind("map_", 0) == 0 || keyword == "bump" || keyword == "disp" ||
                         keyword == "decal" || keyword == "refl" || keyword == "norm";
        if (map && args.empty()) {
            return false;
        }
    }
    return materials > 0;
}
