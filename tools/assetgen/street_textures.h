#pragma once

#include "image.h"

#include <glm/glm.hpp>

/// The painted textures of the street scene and the facts the geometry needs to map them.
namespace street {

/// Road texture: one period of kRoadPeriod units along x (u), the full road width across (v,
/// v = 0 at the near kerb). Lane markings are painted in.
constexpr float kRoadPeriod = 12.0f;
Image paintRoad(float roadWidth);

/// Paving: one repeat is kPavingPeriod × kPavingPeriod units, four slabs.
constexpr float kPavingPeriod = 4.0f;
Image paintPaving();

/// Façade atlas: one row per colour scheme, one column per bay kind. A cell is one bay,
/// kBayWidth wide and kStoreyHeight high.
enum BayKind { kWindowBay = 0, kDoorBay = 1, kShopBay = 2, kPlainWall = 3 };
constexpr int kBayKinds = 4;
constexpr int kSchemes = 5;
constexpr float kBayWidth = 4.0f;
constexpr float kStoreyHeight = 5.0f;
Image paintFacades();
/// Texture rectangle of one cell: low = left-bottom, high = right-top (OBJ convention).
void facadeCell(const Image& atlas, int scheme, BayKind kind, glm::vec2& low, glm::vec2& high);

}  // namespace street
