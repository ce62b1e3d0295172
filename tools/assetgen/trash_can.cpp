#include "trash_can.h"

#include "image.h"
#include "obj_writer.h"
#include "shapes.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

size_t generateTrashCan(const std::string& folder) {
    Palette palette(4, 2, 16);
    int body = palette.add(rgb(58, 140, 92));
    int rib = palette.add(rgb(40, 104, 68));
    int metal = palette.add(rgb(196, 204, 210));
    int lid = palette.add(rgb(46, 118, 78));
    int foot = palette.add(rgb(54, 58, 62));

    MeshObject can{"trashCan", {}};
    MeshGroup& g = can.group("trashCanPaint");
    const glm::mat4 identity(1.0f);
    const int segments = 20;
    // The can stands sunk into the 0.12-high sidewalk: the foot's top stays clear of that
    // plane, or the two flicker against each other.
    addCylinder(g, identity, glm::vec3(0.0f), 0.92f, 0.95f, 0.2f, segments,
                flatUv(palette.uv(foot)));
    // Slightly wider at the top, as bins are, so they stack.
    addCylinder(g, identity, glm::vec3(0.0f, 0.1f, 0.0f), 0.9f, 1.0f, 2.05f, segments,
                flatUv(palette.uv(body)));
    addCylinder(g, identity, glm::vec3(0.0f, 0.65f, 0.0f), 0.95f, 0.95f, 0.12f, segments,
                flatUv(palette.uv(rib)));
    addCylinder(g, identity, glm::vec3(0.0f, 1.42f, 0.0f), 0.99f, 0.99f, 0.12f, segments,
                flatUv(palette.uv(rib)));
    addCylinder(g, identity, glm::vec3(0.0f, 2.1f, 0.0f), 1.07f, 1.07f, 0.12f, segments,
                flatUv(palette.uv(metal)));
    addEllipsoid(g, identity, glm::vec3(0.0f, 2.2f, 0.0f), glm::vec3(1.04f, 0.22f, 1.04f), segments,
                 8, flatUv(palette.uv(lid)));
    // Lid handle on two posts, and a grip on either side.
    addBox(g, identity, glm::vec3(-0.32f, 2.44f, -0.07f), glm::vec3(0.32f, 2.52f, 0.07f),
           flatUv(palette.uv(metal)));
    for (float x : {-0.28f, 0.2f}) {
        addBox(g, identity, glm::vec3(x, 2.36f, -0.05f), glm::vec3(x + 0.08f, 2.44f, 0.05f),
               flatUv(palette.uv(metal)), false);
    }
    for (float side : {-1.0f, 1.0f}) {
        float inner = side * 0.98f;
        float outer = side * 1.12f;
        addBox(g, identity, glm::vec3(std::min(inner, outer), 1.82f, -0.26f),
               glm::vec3(std::max(inner, outer), 1.94f, 0.26f), flatUv(palette.uv(metal)));
    }

    palette.image().writePng(folder + "/trashcan.png");
    writeMtl(folder + "/trashcan.mtl", {{"trashCanPaint", "trashcan.png"}});
    writeObj(folder + "/trashcan.obj", "trashcan.mtl", {can});
    return can.triangleCount();
}
