#include "street_scene.h"

#include "image.h"
#include "obj_writer.h"
#include "shapes.h"
#include "street_textures.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace {

using street::kBayWidth;
using street::kStoreyHeight;

// Model z of the street's bands (world z + 3). The road holds the player's start (world z 0);
// the cans (world z −15 and 10.5) stand on the sidewalks.
constexpr float kStreetStart = -104.0f;
constexpr float kStreetEnd = 104.0f;
constexpr float kTile = 8.0f;
constexpr float kRoadNorth = -10.0f;  // road edge on the −z side
constexpr float kRoadSouth = 12.0f;
constexpr float kKerbWidth = 0.6f;
constexpr float kSidewalkWidth = 8.0f;
constexpr float kSidewalkHeight = 0.12f;
constexpr float kBuildingDepth = 12.0f;

struct Colors {
    glm::vec2 kerb, roof, cornice, lampPost, lampLight, trunk, leaves, leavesDark, benchWood,
        benchMetal, hydrant, hydrantCap, paint;
    glm::vec2 awning[3];
};

struct Scene {
    MeshObject object{"streetScene", {}};
    Image facades = street::paintFacades();
    Palette palette{8, 8, 16};
    Colors colors;

    MeshGroup& road() { return object.group("asphalt"); }
    MeshGroup& paving() { return object.group("paving"); }
    MeshGroup& facade() { return object.group("facade"); }
    MeshGroup& props() { return object.group("streetProps"); }
    // Lamps, trees, benches and hydrants are built from closed solids only. In a mesh of their
    // own the loader sees it is closed and skips their back faces, about a quarter of the props'
    // cost on screen.
    MeshGroup& solids() { return object.group("streetSolids"); }
};

void pickColors(Scene& s) {
    Palette& p = s.palette;
    Colors& c = s.colors;
    c.kerb = p.uv(p.add(rgb(222, 220, 214)));
    c.roof = p.uv(p.add(rgb(92, 88, 96)));
    c.cornice = p.uv(p.add(rgb(242, 236, 220)));
    c.lampPost = p.uv(p.add(rgb(46, 92, 78)));
    c.lampLight = p.uv(p.add(rgb(255, 238, 160)));
    c.trunk = p.uv(p.add(rgb(124, 86, 58)));
    c.leaves = p.uv(p.add(rgb(104, 176, 82)));
    c.leavesDark = p.uv(p.add(rgb(78, 150, 70)));
    c.benchWood = p.uv(p.add(rgb(184, 118, 66)));
    c.benchMetal = p.uv(p.add(rgb(58, 62, 70)));
    c.hydrant = p.uv(p.add(rgb(218, 56, 50)));
    c.hydrantCap = p.uv(p.add(rgb(236, 200, 80)));
    c.paint = p.uv(p.add(rgb(240, 240, 232)));
    c.awning[0] = p.uv(p.add(rgb(212, 70, 62)));
    c.awning[1] = p.uv(p.add(rgb(60, 140, 110)));
    c.awning[2] = p.uv(p.add(rgb(64, 110, 180)));
}

// Horizontal rectangle at height y, facing up, texture by world position / period.
void addGround(MeshGroup& g, float x0, float x1, float z0, float z1, float y, float period,
               float vOrigin, float vSpan) {
    for (float x = x0; x < x1 - 1e-3f; x += kTile) {
        float xe = std::min(x + kTile, x1);
        auto uv = [&](float px, float pz) {
            float v = vSpan > 0.0f ? (pz - vOrigin) / vSpan : pz / period;
            return glm::vec2(px / period, v);
        };
        addQuad(g, {x, y, z1}, {xe, y, z1}, {xe, y, z0}, {x, y, z0}, uv(x, z1), uv(xe, z1),
                uv(xe, z0), uv(x, z0));
    }
}

void addRoadAndSidewalks(Scene& s) {
    const float roadWidth = kRoadSouth - kRoadNorth;
    addGround(s.road(), kStreetStart, kStreetEnd, kRoadNorth, kRoadSouth, 0.0f, street::kRoadPeriod,
              kRoadNorth, roadWidth);
    const float h = kSidewalkHeight;
    const float north0 = kRoadNorth - kKerbWidth, south0 = kRoadSouth + kKerbWidth;
    addGround(s.paving(), kStreetStart, kStreetEnd, north0 - kSidewalkWidth + kKerbWidth, north0, h,
              street::kPavingPeriod, 0.0f, 0.0f);
    addGround(s.paving(), kStreetStart, kStreetEnd, south0, south0 + kSidewalkWidth - kKerbWidth, h,
              street::kPavingPeriod, 0.0f, 0.0f);
    // Kerbstones: a lighter top strip and the low face towards the road.
    MeshGroup& g = s.props();
    glm::vec2 k = s.colors.kerb;
    for (float x = kStreetStart; x < kStreetEnd - 1e-3f; x += kTile) {
        float xe = x + kTile;
        addQuad(g, {x, h, kRoadNorth}, {xe, h, kRoadNorth}, {xe, h, north0}, {x, h, north0}, k, k,
                k, k);
        addQuad(g, {x, 0, kRoadNorth}, {xe, 0, kRoadNorth}, {xe, h, kRoadNorth}, {x, h, kRoadNorth},
                k, k, k, k);
        addQuad(g, {x, h, south0}, {xe, h, south0}, {xe, h, kRoadSouth}, {x, h, kRoadSouth}, k, k,
                k, k);
        addQuad(g, {xe, 0, kRoadSouth}, {x, 0, kRoadSouth}, {x, h, kRoadSouth}, {xe, h, kRoadSouth},
                k, k, k, k);
    }
    // Zebra crossing a little ahead of the player's start, looking down the street.
    for (float z = kRoadNorth + 0.6f; z + 1.0f <= kRoadSouth - 0.6f; z += 2.0f) {
        addBox(g, glm::mat4(1.0f), {-14.0f, 0.0f, z}, {-10.0f, 0.02f, z + 1.0f},
               flatUv(s.colors.paint), false);
    }
}

struct Lot {
    float width;
    int floors;
    bool shop;
};

// One building: the street side is +z (facing == 1) for the north row, −z for the south row.
void addBuilding(Scene& s, float x0, float x1, float front, int facing, int floors, int scheme,
                 bool shop, int awningColor) {
    MeshGroup& g = s.facade();
    const float height = kStoreyHeight * static_cast<float>(floors);
    const float back = front - static_cast<float>(facing) * kBuildingDepth;
    const int bays = static_cast<int>(std::lround((x1 - x0) / kBayWidth));
    const int doorBay = bays / 2;
    for (int floor = 0; floor < floors; ++floor) {
        float y0 = kStoreyHeight * static_cast<float>(floor);
        float y1 = y0 + kStoreyHeight;
        for (int bay = 0; bay < bays; ++bay) {
            street::BayKind kind = street::kWindowBay;
            if (floor == 0) {
                kind = bay == doorBay ? street::kDoorBay
                                      : (shop ? street::kShopBay : street::kWindowBay);
            }
            glm::vec2 low, high;
            street::facadeCell(s.facades, scheme, kind, low, high);
            // Bays run left to right as seen from the street.
            float left = facing > 0 ? x0 + kBayWidth * bay : x1 - kBayWidth * bay;
            float right = left + static_cast<float>(facing) * kBayWidth;
            addQuad(g, {left, y0, front}, {right, y0, front}, {right, y1, front}, {left, y1, front},
                    low, {high.x, low.y}, high, {low.x, high.y});
            if (floor == 0 && shop && kind == street::kShopBay) {
                // Awning: a sloped canopy with a short valance.
                MeshGroup& p = s.props();
                glm::vec2 a = s.colors.awning[awningColor];
                float out = front + static_cast<float>(facing) * 1.6f;
                float l = left + static_cast<float>(facing) * 0.2f;
                float r = right - static_cast<float>(facing) * 0.2f;
                // The underside sits a little below the top, as two faces in one plane flicker.
                const float t = 0.05f;
                addQuad(p, {l, 3.8f, out}, {r, 3.8f, out}, {r, 4.7f, front}, {l, 4.7f, front}, a, a,
                        a, a);
                addQuad(p, {r, 3.8f - t, out}, {l, 3.8f - t, out}, {l, 4.7f - t, front},
                        {r, 4.7f - t, front}, a, a, a, a);
                addQuad(p, {l, 3.8f - t, out}, {l, 3.8f, out}, {l, 4.7f, front},
                        {l, 4.7f - t, front}, a, a, a, a);
                addQuad(p, {r, 3.8f, out}, {r, 3.8f - t, out}, {r, 4.7f - t, front},
                        {r, 4.7f, front}, a, a, a, a);
                addQuad(p, {l, 3.4f, out}, {r, 3.4f, out}, {r, 3.8f, out}, {l, 3.8f, out}, a, a, a,
                        a);
            }
        }
    }
    // Side walls and roof in the scheme's plain wall colour.
    glm::vec2 low, high;
    street::facadeCell(s.facades, scheme, street::kPlainWall, low, high);
    glm::vec2 wall = (low + high) * 0.5f;
    float zf = front, zb = back;
    if (facing < 0) {
        std::swap(zf, zb);
    }
    // zf < zb here; the −x wall faces −x, the +x wall faces +x.
    addQuad(g, {x0, 0, zf}, {x0, 0, zb}, {x0, height, zb}, {x0, height, zf}, wall, wall, wall,
            wall);
    addQuad(g, {x1, 0, zb}, {x1, 0, zf}, {x1, height, zf}, {x1, height, zb}, wall, wall, wall,
            wall);
    MeshGroup& p = s.props();
    glm::vec2 roof = s.colors.roof;
    addQuad(p, {x0, height, zb}, {x1, height, zb}, {x1, height, zf}, {x0, height, zf}, roof, roof,
            roof, roof);
    // Cornice along the top of the front. Its ends lie in the side walls' planes: an end poking
    // out past a wall stays drawn when the far plane clips that wall, a pale chip in the sky.
    // Where it meets a taller neighbour's wall, its own front hides the shared plane.
    float c1 = front + static_cast<float>(facing) * 0.6f;
    addBox(p, glm::mat4(1.0f), {x0, height - 0.1f, std::min(front, c1)},
           {x1, height + 0.7f, std::max(front, c1)}, flatUv(s.colors.cornice));
}

void addBuildingRows(Scene& s) {
    const Lot lots[] = {{16, 4, true},  {12, 3, false}, {20, 5, true},  {12, 3, true},
                        {16, 4, false}, {8, 5, false},  {20, 3, true},  {16, 4, true},
                        {12, 5, false}, {8, 3, true},   {16, 4, false}, {12, 3, true}};
    const int lotCount = static_cast<int>(sizeof lots / sizeof lots[0]);
    const float northFront = kRoadNorth - kKerbWidth - kSidewalkWidth + kKerbWidth;
    const float southFront = kRoadSouth + kSidewalkWidth;
    for (int row = 0; row < 2; ++row) {
        float x = kStreetStart;
        int i = row * 5;  // the two rows start at different lots
        int n = 0;
        while (x < kStreetEnd) {
            const Lot& lot = lots[i % lotCount];
            // Every other front steps back a little, so neighbours read as separate houses.
            float setback = (n % 2) * 0.6f;
            int scheme = (n * 3 + row * 2) % street::kSchemes;
            if (row == 0) {
                addBuilding(s, x, x + lot.width, northFront - setback, 1, lot.floors, scheme,
                            lot.shop, n % 3);
            } else {
                addBuilding(s, x, x + lot.width, southFront + setback, -1, lot.floors, scheme,
                            lot.shop, (n + 1) % 3);
            }
            x += lot.width;
            ++i;
            ++n;
        }
    }
}

void addLamp(Scene& s, float x, float z, int facing) {
    MeshGroup& g = s.solids();
    const glm::mat4 id(1.0f);
    const Colors& c = s.colors;
    addCylinder(g, id, {x, 0.0f, z}, 0.34f, 0.28f, 1.0f, 8, flatUv(c.lampPost));
    addCylinder(g, id, {x, 1.0f, z}, 0.15f, 0.12f, 7.8f, 8, flatUv(c.lampPost));
    float f = static_cast<float>(facing);
    float armEnd = z + f * 1.8f;
    addBox(g, id, {x - 0.08f, 8.55f, std::min(z, armEnd)}, {x + 0.08f, 8.75f, std::max(z, armEnd)},
           flatUv(c.lampPost));
    float h0 = armEnd - f * 0.1f, h1 = armEnd + f * 0.7f;
    addBox(g, id, {x - 0.4f, 8.45f, std::min(h0, h1)}, {x + 0.4f, 8.85f, std::max(h0, h1)},
           flatUv(c.lampPost));
    addBox(g, id, {x - 0.3f, 8.25f, std::min(h0, h1) + 0.1f},
           {x + 0.3f, 8.45f, std::max(h0, h1) - 0.1f}, flatUv(c.lampLight), true);
}

void addTree(Scene& s, float x, float z, int variant) {
    MeshGroup& g = s.solids();
    const glm::mat4 id(1.0f);
    const Colors& c = s.colors;
    addCylinder(g, id, {x, 0.0f, z}, 0.32f, 0.22f, 4.6f, 8, flatUv(c.trunk));
    float lean = variant % 2 ? 0.5f : -0.5f;
    addEllipsoid(g, id, {x, 6.2f, z}, {2.4f, 2.0f, 2.4f}, 12, 8, flatUv(c.leaves));
    addEllipsoid(g, id, {x + 1.0f * lean, 7.6f, z + 0.6f}, {1.6f, 1.5f, 1.6f}, 10, 7,
                 flatUv(c.leavesDark));
    addEllipsoid(g, id, {x - 1.6f * lean, 6.9f, z - 0.8f}, {1.5f, 1.4f, 1.5f}, 10, 7,
                 flatUv(c.leaves));
}

void addBench(Scene& s, float x, float z, int facing) {
    MeshGroup& g = s.solids();
    const glm::mat4 id(1.0f);
    const Colors& c = s.colors;
    float f = static_cast<float>(facing);
    auto box = [&](float x0, float x1, float y0, float y1, float d0, float d1, glm::vec2 uv) {
        float za = z + f * d0, zb = z + f * d1;
        addBox(g, id, {x + x0, y0, std::min(za, zb)}, {x + x1, y1, std::max(za, zb)}, flatUv(uv));
    };
    box(-1.6f, 1.6f, 0.9f, 1.05f, -0.45f, 0.45f, c.benchWood);  // seat
    box(-1.6f, 1.6f, 1.3f, 1.65f, -0.6f, -0.48f, c.benchWood);  // back rail
    box(-1.6f, 1.6f, 1.8f, 2.1f, -0.6f, -0.48f, c.benchWood);   // top rail
    for (float side : {-1.35f, 1.2f}) {
        box(side, side + 0.15f, 0.0f, 0.9f, -0.4f, 0.4f, c.benchMetal);
        box(side, side + 0.15f, 0.9f, 2.1f, -0.65f, -0.48f, c.benchMetal);
    }
}

void addHydrant(Scene& s, float x, float z) {
    MeshGroup& g = s.solids();
    const glm::mat4 id(1.0f);
    const Colors& c = s.colors;
    addCylinder(g, id, {x, 0.0f, z}, 0.42f, 0.42f, 0.2f, 10, flatUv(c.hydrant));
    addCylinder(g, id, {x, 0.2f, z}, 0.3f, 0.28f, 1.1f, 10, flatUv(c.hydrant));
    addEllipsoid(g, id, {x, 1.3f, z}, {0.3f, 0.26f, 0.3f}, 10, 6, flatUv(c.hydrantCap));
    addTube(g, id, {{x - 0.5f, 0.85f, z}, {x + 0.5f, 0.85f, z}}, {0.12f, 0.12f}, 8,
            flatUv(c.hydrantCap), true);
}

void addProps(Scene& s) {
    // Lamps and trees alternate along both kerbs, kept clear of the cans and the crate
    // (model (−45, −12), (10, 13.5) and (−28, 13)).
    const float northKerb = kRoadNorth - kKerbWidth - 0.7f;
    const float southKerb = kRoadSouth + kKerbWidth + 0.7f;
    for (int i = 0; i < 8; ++i) {
        float x = -86.0f + 24.0f * static_cast<float>(i);
        addLamp(s, x, northKerb, 1);
        addTree(s, x + 12.0f, northKerb - 0.6f, i);
    }
    for (int i = 0; i < 9; ++i) {
        float x = -92.0f + 24.0f * static_cast<float>(i);
        addLamp(s, x, southKerb, -1);
        if (i < 8) {
            addTree(s, x + 12.0f, southKerb + 0.6f, i + 1);
        }
    }
    const float northWall = kRoadNorth - kSidewalkWidth;
    const float southWall = kRoadSouth + kSidewalkWidth;
    addBench(s, -34.0f, northWall + 1.2f, 1);
    addBench(s, 44.0f, northWall + 1.2f, 1);
    addBench(s, -4.0f, southWall - 1.2f, -1);
    addHydrant(s, -20.0f, northKerb + 0.2f);
    addHydrant(s, 30.0f, southKerb - 0.2f);
}

}  // namespace

size_t generateStreetScene(const std::string& folder) {
    Scene s;
    pickColors(s);
    // Fix the material order: one mesh each, in this order, whatever is built first.
    s.road();
    s.paving();
    s.facade();
    s.props();
    s.solids();
    addRoadAndSidewalks(s);
    addBuildingRows(s);
    addProps(s);

    street::paintRoad(kRoadSouth - kRoadNorth).writePng(folder + "/road.png");
    street::paintPaving().writePng(folder + "/paving.png");
    s.facades.writePng(folder + "/facades.png");
    s.palette.image().writePng(folder + "/street_props.png");
    writeMtl(folder + "/street_scene_small.mtl", {{"asphalt", "road.png"},
                                                  {"paving", "paving.png"},
                                                  {"facade", "facades.png"},
                                                  {"streetProps", "street_props.png"},
                                                  {"streetSolids", "street_props.png"}});
    writeObj(folder + "/street_scene_small.obj", "street_scene_small.mtl", {s.object});
    return s.object.triangleCount();
}
