/*
 * Loads the icon PNGs through stb_image as four-channel pixels and gives every one that decodes to
 * GLFW as a single icon set, then frees each decoded buffer. `files` supplies the default list,
 * largest first; `apply` keeps the order it is given and skips files that fail.
 */
#include "app/window_icon.h"

#include "common/console.h"

#include <GLFW/glfw3.h>

#include <stb_image.h>

#include <filesystem>

const std::vector<std::string>& WindowIcon::files() {
    static const std::vector<std::string> paths = {
        "../assets/icons/kelvarn-256.png", "../assets/icons/kelvarn-128.png",
        "../assets/icons/kelvarn-64.png",  "../assets/icons/kelvarn-48.png",
        "../assets/icons/kelvarn-32.png",  "../assets/icons/kelvarn-16.png",
    };
    return paths;
}

int WindowIcon::apply(GLFWwindow* window, const std::vector<std::string>& paths) {
    std::vector<GLFWimage> images;
    // Kept apart from `images` so that every stb buffer is freed only after glfwSetWindowIcon has
    // been called.
    std::vector<unsigned char*> pixels;
    for (const std::string& path : paths) {
        int width = 0;
        int height = 0;
        int channels = 0;
        // stb_image would read a folder or a pipe as an empty or endless file.
        std::error_code error;
        unsigned char* data = std::filesystem::is_regular_file(path, error)
                                  ? stbi_load(path.c_str(), &width, &height, &channels, 4)
                                  : nullptr;
        // A file that decodes to no pixels also counts as failed. Whatever was decoded is freed
        // before the path is reported.
        if (data == nullptr || width <= 0 || height <= 0) {
            stbi_image_free(data);
            reportLine("ERROR: Icon failed to load at path: " + path);
            continue;
        }
        images.push_back({width, height, data});
        pixels.push_back(data);
    }
    // With nothing loaded, GLFW is not called, so the window's icon stays as it was.
    if (!images.empty())
        glfwSetWindowIcon(window, static_cast<int>(images.size()), images.data());
    for (unsigned char* data : pixels) stbi_image_free(data);
    return static_cast<int>(images.size());
}
