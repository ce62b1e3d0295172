// assetgen: writes every model, texture, sky image, sound and icon of the game under the given
// folder (normally `assets`), and the desktop's scalable icon into `packaging` beside it: the
// content folder holds only what the game reads. The output is byte-for-byte the same on every
// run; a test checks the committed files against a fresh run.

#include "crate.h"
#include "icon.h"
#include "raccoon.h"
#include "sky.h"
#include "sounds.h"
#include "street_scene.h"
#include "trash_can.h"

#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: assetgen <assets folder>\n");
        return 2;
    }
    const std::string models = std::string(argv[1]) + "/models";
    for (const char* sub : {"scene", "raccoon", "trashcan", "crate", "skybox"}) {
        std::error_code error;
        std::filesystem::create_directories(models + "/" + sub, error);
        if (error) {
            std::fprintf(stderr, "assetgen: cannot create %s/%s\n", models.c_str(), sub);
            return 1;
        }
    }
    const RaccoonTriangles raccoon = generateRaccoon(models + "/raccoon");
    std::printf("raccoon: %zu triangles per pose, %zu at a distance\n", raccoon.full,
                raccoon.distant);
    std::printf("trash can: %zu triangles\n", generateTrashCan(models + "/trashcan"));
    std::printf("crate: %zu triangles\n", generateCrate(models + "/crate"));
    std::printf("street scene: %zu triangles\n", generateStreetScene(models + "/scene"));
    generateSky(models + "/skybox", 512);
    std::printf("sky: six 512 x 512 faces\n");
    const std::string sounds = std::string(argv[1]) + "/sounds";
    std::error_code error;
    std::filesystem::create_directories(sounds, error);
    const int soundCount = error ? -1 : generateSounds(sounds);
    if (soundCount < 0) {
        std::fprintf(stderr, "assetgen: cannot write the sounds into %s\n", sounds.c_str());
        return 1;
    }
    std::printf("sounds: %d files at %d Hz\n", soundCount, kSoundRate);
    const std::string icons = std::string(argv[1]) + "/icons";
    const std::string packaging = std::string(argv[1]) + "/../packaging";
    std::filesystem::create_directories(icons, error);
    if (!error) {
        std::filesystem::create_directories(packaging, error);
    }
    if (error || generateIcons(icons, packaging) < 0) {
        std::fprintf(stderr, "assetgen: cannot write the icons into %s and %s\n", icons.c_str(),
                     packaging.c_str());
        return 1;
    }
    std::printf("icons: 16 to 256 px and scalable\n");
    return 0;
}
