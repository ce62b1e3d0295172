#pragma once

#include <string>

/// One material texture of a model, as the mesh draw binds it.
struct Texture {
    unsigned int id = 0;  ///< GL texture name.
    std::string type;     ///< Sampler base name: "textureDiffuse" or "textureSpecular".
    std::string path;  ///< Path exactly as the material names it, relative to the model's folder.
};
