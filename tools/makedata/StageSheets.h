#pragma once
// The sheets of stages 0 and 1: the two tile atlases (64 terrain tiles of 32 px: sea, coast, land,
// roads, water surfaces over the animated underlay, the base) and the two stage sheets.
#include <string>

#include "Canvas.h"

// Paints over `canvas` when `stem` names one of these sheets; leaves it alone otherwise.
void PaintStageSheet(Canvas& canvas, const std::string& stem);

// The meaning of the tile values the stage maps use (shared with StageMaps.cpp).
namespace stage_tiles {
constexpr int kDeepSea = 0, kSea = 1, kShallow = 2, kSand = 5, kGrass = 6, kGrassDark = 7, kForest = 8,
              kField = 9, kRock = 10, kCrops = 13, kHill = 14, kPeak = 15;
constexpr int kWave[4] = {3, 4, 11, 12};
constexpr int kRoadEW = 16, kRoadNS = 17, kCrossing = 24, kBridge = 25;
// Water surfaces drawn over the underlay: open water, ripple, river across, river down, banks.
constexpr int kLake = 18, kLakeRipple = 19, kRiverEW = 20, kRiverNS = 21, kBankN = 22, kBankS = 23,
              kBankW = 26, kBankE = 27, kBankNW = 28, kBankNE = 29, kBankSW = 30, kBankSE = 31;
constexpr int kConcrete = 32, kPad = 33, kHangar = 34, kRunway = 35, kRunwayEdge = 36, kTanks = 37,
              kBunker = 38, kRadar = 39;
// Coast: sand with the sea on the named side.
constexpr int kCoastN = 40, kCoastS = 41, kCoastW = 42, kCoastE = 43;
constexpr int kBuildingFirst = 48; // 48..55 town blocks
constexpr int kRubble = 56, kCrater = 57, kRail = 58, kFence = 59;
} // namespace stage_tiles
