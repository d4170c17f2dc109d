// Efect1 kinds of the final stage's sky: clouds (11, 12, 16-18), islands (19), land masses (20),
// the smoke puffs they shed (14), the burning hulk (45) and its detached part (46). All of them lie
// on parallax layers: param is their depth factor, and a puff takes its source's.
#include <cmath>
#include <new>

#include "Efect1.h"
#include "EntryPool.h"
#include "Explosion.h"
#include "core/Random.h"
#include "core/TaskArena.h"

// A point near an entry: base + rand % span on each axis; signY -1 turns the y number upwards.
struct Efect1::Spot {
    float baseX;
    int32_t spanX;
    float baseY;
    int32_t spanY;
    float signY;
};

namespace {

constexpr int32_t kSmokePuffKind = 14;
constexpr int32_t kHulkKind = 45;
constexpr int32_t kHulkPartKind = 46;
constexpr int32_t kDeepExplosionKind = 7;
constexpr float kPartReach = 174.0f;

struct Cell {
    float left, top, right, bottom;
};

// The picture each cloud kind is added with.
Cell CloudCell(int32_t kind) {
    switch (kind) {
    case 11:
        return {0.0f, 448.0f, 64.0f, 480.0f};
    case 12:
        return {0.0f, 384.0f, 64.0f, 448.0f};
    case 16:
        return {256.0f, 448.0f, 320.0f, 480.0f};
    case 17:
        return {256.0f, 480.0f, 384.0f, 512.0f};
    default:
        return {256.0f, 384.0f, 320.0f, 448.0f};
    }
}

// Clouds and islands: the larger the scale they are asked for, the higher they are drawn.
int32_t CloudLayer(float scale) {
    if (scale > 0.6f) {
        return 8;
    }
    if (scale > 0.5f) {
        return 6;
    }
    if (scale > 0.4f) {
        return 4;
    }
    return 2;
}

// Farther layers are darker; a factor beyond 0..1 does not wrap the colour round.
int32_t LayerGrey(float param) {
    const float grey = param * 255.0f;
    if (!(grey > 0.0f)) {
        return 0;
    }
    return grey >= 255.0f ? 255 : static_cast<int32_t>(grey);
}

float Spin() {
    const int32_t s = GameRand() % 20000;
    return static_cast<float>(s) / 1000000.0f - 0.01f;
}

} // namespace

bool Efect1::IsFinalStageKind(int32_t entryKind) {
    switch (entryKind) {
    case 11:
    case 12:
    case 14:
    case 16:
    case 17:
    case 18:
    case 19:
    case 20:
    case 45:
    case 46:
        return true;
    default:
        return false;
    }
}

void Efect1::SetUpFinalStageKind(int32_t i, int32_t variant) {
    switch (e.kind[i]) {
    case 11:
    case 12:
    case 16:
    case 17:
    case 18:
        SetUpCloud(i);
        break;
    case 19:
        SetUpIsland(i);
        break;
    case 20:
        SetUpLandMass(i);
        break;
    case 14: {
        e.textureSlot[i] = 0;
        e.alpha[i] = 0;
        e.tick[i] = 0;
        const int32_t f = GameRand() % 8;
        e.frame[i] = f;
        SetSource(i, 192.0f + 16.0f * f, 304.0f, 208.0f + 16.0f * f, 320.0f);
        e.drawLayer[i] = variant >= 0 ? variant : 2; // a negative layer would never be drawn
        break;
    }
    case 45:
    case 46:
        SetUpHulk(i, variant);
        break;
    default:
        break;
    }
}

// The scale argument only picks the layer; the cloud's own scales are random.
void Efect1::SetUpCloud(int32_t i) {
    const float scaleArg = e.scaleX[i];
    const Cell c = CloudCell(e.kind[i]);
    e.textureSlot[i] = 22;
    SetSource(i, c.left, c.top, c.right, c.bottom);
    e.spin[i] = Spin();
    const int32_t sx = GameRand() % 10000;
    e.scaleX[i] = static_cast<float>(sx) / 20000.0f + 0.1f;
    const int32_t sy = GameRand() % 10000;
    e.scaleY[i] = static_cast<float>(sy) / 20000.0f + 0.1f;
    e.alpha[i] = 255;
    e.drawLayer[i] = CloudLayer(scaleArg);
    e.frame[i] = GameRand() % 4;
    e.tick[i] = GameRand() % 10;
    e.SetGrey(i, LayerGrey(e.param[i]));
}

// One of four rock pictures; its scale is also its depth factor, and it stays white. Numbers: the
// picture, spin, frame and tick, then the scale.
void Efect1::SetUpIsland(int32_t i) {
    const float scaleArg = e.scaleX[i];
    e.textureSlot[i] = 23;
    const int32_t pick = GameRand() % 4;
    const float corners[4][2] = {{256.0f, 384.0f}, {384.0f, 384.0f}, {256.0f, 448.0f}, {256.0f, 480.0f}};
    SetSource(i, corners[pick][0], corners[pick][1], corners[pick][0] + 32.0f, corners[pick][1] + 32.0f);
    e.spin[i] = Spin();
    e.drawLayer[i] = CloudLayer(scaleArg);
    e.frame[i] = GameRand() % 4;
    e.tick[i] = GameRand() % 10;
    const int32_t s = GameRand() % 10000;
    e.scaleX[i] = e.scaleY[i] = e.param[i] = static_cast<float>(s) / 40000.0f + 0.5f;
}

// Layer and grey from the depth factor, compared in single precision (0.85 is not over 0.85).
void Efect1::SetUpLandMass(int32_t i) {
    e.textureSlot[i] = 22;
    SetSource(i, 0.0f, 0.0f, 192.0f, 192.0f);
    e.alpha[i] = 255;
    const float p = e.param[i];
    if (p > 0.9f) {
        e.drawLayer[i] = 9;
        e.SetGrey(i, 128);
    } else if (p > 0.85f) {
        e.drawLayer[i] = 8;
        e.SetGrey(i, 96);
    } else if (p > 0.8f) {
        e.drawLayer[i] = 7;
        e.SetGrey(i, 64);
    } else {
        e.drawLayer[i] = 6;
        e.SetGrey(i, 160);
    }
    e.frame[i] = GameRand() % 4;
    e.tick[i] = GameRand() % 10;
}

// The hulk adds its part at once; the part finds its place from the hulk on its first step.
void Efect1::SetUpHulk(int32_t i, int32_t variant) {
    const bool hulk = e.kind[i] == kHulkKind;
    e.textureSlot[i] = 9;
    if (hulk) {
        SetSource(i, 3.0f, 0.0f, 256.0f, 512.0f);
    } else {
        SetSource(i, 320.0f, 0.0f, 512.0f, 512.0f);
    }
    e.alpha[i] = 255;
    e.drawLayer[i] = hulk ? 9 : 10;
    e.frame[i] = 0;
    e.tick[i] = 0;
    e.param[i] = e.scaleX[i];
    if (hulk) {
        AddEntry(kHulkPartKind, e.worldX[i], e.worldY[i], 0.75f, 0.25f, 0.75f, -1, i);
    } else {
        e.timer[i] = variant;
    }
}

void Efect1::StepFinalStageKind(int32_t i) {
    switch (e.kind[i]) {
    case 11:
    case 12:
    case 16:
    case 17:
    case 18:
    case 19:
        StepCloud(i);
        break;
    case 14:
        StepSmokePuff(i);
        break;
    case 45:
        StepHulk(i);
        break;
    case 46:
        StepHulkPart(i);
        break;
    default:
        break; // land masses stand still
    }
}

// Clouds 11 and 12 run through four cells of their row; 16 and 18 count frames over one picture;
// the wide cloud 17 counts two and shows only its left half from its first wrap on. Islands only
// turn. All of them now and then shed a puff.
void Efect1::StepCloud(int32_t i) {
    const int32_t k = e.kind[i];
    if (k == 11 || k == 12) {
        e.AdvanceStrip(i, 10, 0.0f, 64.0f);
    } else if (k != 19 && ++e.tick[i] > 10) {
        e.tick[i] = 0;
        e.frame[i] += 1;
        if (e.frame[i] > (k == 17 ? 1 : 3)) {
            e.frame[i] = 0;
            const Cell c = k == 17 ? Cell{256.0f, 480.0f, 320.0f, 512.0f} : CloudCell(k);
            SetSource(i, c.left, c.top, c.right, c.bottom);
        }
    }
    e.angle[i] += e.spin[i];
    const int32_t r = GameRand() % 40;
    if (r == 3) {
        const Spot around = {-32.0f, 64, -32.0f, 64, 1.0f};
        AddSmokePuff(i, 2000.0f, 0.2f, k == 19 ? 1 : 2, around);
    }
}

// Fades in for 29 frames and out until gone after 49, growing all the while.
void Efect1::StepSmokePuff(int32_t i) {
    if (EntryPool::SwellAndFade(e.timer[i], e.scaleX[i], e.scaleY[i], e.alpha[i])) {
        FreeEntry(i);
    }
    if (--e.tick[i] < 0) {
        e.tick[i] = 6;
        const int32_t f = GameRand() % 4;
        e.frame[i] = f;
        SetSource(i, 192.0f + 16.0f * f, 304.0f, 208.0f + 16.0f * f, 320.0f);
    }
}

void Efect1::StepHulk(int32_t i) {
    const int32_t r = GameRand() % 15;
    const Spot spots[] = {
        {-32.0f, 64, -32.0f, 64, 1.0f}, {0.0f, 64, -192.0f, 96, 1.0f}, {-32.0f, 64, 64.0f, 64, 1.0f}};
    BurnOnChance(i, r, spots);
}

// Hangs 174 px off the hulk, turned a quarter round from it, with its scale and opacity. A part
// whose hulk index is out of the pool stays where it is.
void Efect1::StepHulkPart(int32_t i) {
    const int32_t p = e.timer[i];
    if (p >= 0 && p < kEntries) {
        const float a = e.angle[p] + 4.712389f;
        e.angle[i] = e.angle[p] + 1.57075f;
        e.scaleX[i] = e.scaleX[p];
        e.scaleY[i] = e.scaleY[p];
        e.alpha[i] = e.alpha[p];
        e.worldX[i] = e.worldX[p] - kPartReach * std::cos(a);
        e.worldY[i] = e.worldY[p] - kPartReach * std::sin(a);
    }
    const int32_t r = GameRand() % 20;
    const Spot spots[] = {
        {-32.0f, 64, -32.0f, 64, 1.0f}, {-128.0f, 64, 0.0f, 128, -1.0f}, {64.0f, 64, 0.0f, 128, -1.0f}};
    BurnOnChance(i, r, spots);
}

// Chances 3, 5 and 8 each puff and blow up at their own spot, the puff first.
void Efect1::BurnOnChance(int32_t i, int32_t chance, const Spot (&spots)[3]) {
    const int32_t which = chance == 3 ? 0 : chance == 5 ? 1 : chance == 8 ? 2 : -1;
    if (which >= 0) {
        AddSmokePuff(i, 1000.0f, 0.0f, 2, spots[which]);
        AddHulkBlast(i, spots[which]);
    }
}

// The later argument's number is drawn first: y before x.
void Efect1::DrawSpot(int32_t i, const Spot& spot, float& x, float& y) {
    const int32_t dy = GameRand() % spot.spanY;
    const int32_t dx = GameRand() % spot.spanX;
    x = e.worldX[i] + spot.baseX + static_cast<float>(dx);
    y = e.worldY[i] + spot.baseY + spot.signY * static_cast<float>(dy);
}

// A puff on entry i's layer + layerStep, drifting with its factor. The later arguments' numbers
// are drawn first: angle, scale, then the spot.
void Efect1::AddSmokePuff(int32_t i, float scaleDivisor, float scaleBase, int32_t layerStep,
                          const Spot& spot) {
    const int32_t a = GameRand() % 6280;
    const int32_t s = GameRand() % 1000;
    float x = 0.0f;
    float y = 0.0f;
    DrawSpot(i, spot, x, y);
    AddEntry(kSmokePuffKind, x, y, static_cast<float>(s) / scaleDivisor + scaleBase,
             static_cast<float>(a) / 1000.0f, e.param[i], -1, e.drawLayer[i] + layerStep);
}

// A deep explosion on entry i's layer, run just after this pool. Nothing is drawn for it when the
// arena has no room; otherwise its scale before the spot (the later argument first).
void Efect1::AddHulkBlast(int32_t i, const Spot& spot) {
    void* block = AllocTask(static_cast<uint32_t>(sizeof(Explosion)), priority + 0.0001f);
    if (block == nullptr) {
        return;
    }
    const int32_t s = GameRand() % 500;
    float x = 0.0f;
    float y = 0.0f;
    DrawSpot(i, spot, x, y);
    new (block)
        Explosion(kDeepExplosionKind, x, y, static_cast<float>(s) / 1000.0f, e.scaleX[i], 0.75f, 0.75f);
}
