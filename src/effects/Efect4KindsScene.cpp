// Efect4 scene kinds: the figures of the opening's later scenes, placed in screen px. A composite
// figure is one body and its parts; a part keeps its body's index in `link` and follows the body's
// draw point, scale and angle every frame without asking whether the body still lives. The body
// adds its own parts, so one add by the scene builds the whole figure; a full pool simply leaves
// the missing parts out.
#include <cmath>
#include <cstdint>

#include "Efect4KindsScene.h"

#include "Efect4.h"
#include "EntryPool.h"
#include "core/Random.h"
#include "core/globals.h"

namespace {

// The fleet: two kinds of body, each with its engine parts, and the blasts they burst into.
constexpr int32_t kFlagship = 1000, kEscort = 1010;
constexpr int32_t kWake = 1001, kEngineLow = 1002, kEngineHigh = 1003;
constexpr int32_t kBlast = 1500;
// The drifting lights of the sixth scene.
constexpr int32_t kDrifter = 1020;
// The fortress figure: the hull, its wings, core, spine and the beams that grow out of them.
constexpr int32_t kFortress = 1030, kWing = 1031, kCore = 1032, kSpine = 1033;
constexpr int32_t kMainBeam = 1037, kCoreGlow = 1038, kWingBeam = 1039;
// The flash of the fifth scene and what it leaves behind.
constexpr int32_t kRing = 2000, kFlash = 2001, kGlare = 2002;
// The record sheets of the seventh scene: a blinking name plate and two portraits.
constexpr int32_t kPlateFirst = 3000, kPlateLast = 3099;
constexpr int32_t kPortraitFirst = 4000, kPortraitLast = 4099;

constexpr int32_t kFigureSheet = 24, kBlastSheet = 4, kGlareSheet = 18, kRecordSheet = 14;
constexpr uint32_t kFleetBurnsAfter = 280;

// The kinds that hang on a body through link. SetUp leaves them at their defaults and Step frees
// them when link falls outside the pool; the body kinds, the blast and the flash kinds are not in
// this list.
bool IsPart(int32_t k) {
    switch (k) {
    case kWake:
    case kEngineLow:
    case kEngineHigh:
    case kWing:
    case kCore:
    case kSpine:
    case kMainBeam:
    case kCoreGlow:
    case kWingBeam:
        return true;
    default:
        return false;
    }
}

// The drifters are layered by their size, so larger ones are drawn over smaller ones.
int32_t DrifterLayer(float s, int32_t link) {
    // The bounds are compared in order, so the first bound the scale falls below gives the layer.
    // For example, s = 0.45 passes 0.3 and 0.4 and stops at 0.5, which gives layer 2. A scale of
    // 1.2 or more falls through to the add's link.
    constexpr float kBounds[] = {0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f, 1.1f, 1.2f};
    for (int32_t layer = 0; layer < 10; ++layer) {
        if (s < kBounds[layer]) {
            return layer;
        }
    }
    return link;
}

// The steps and set-ups of one pool's scene kinds.
class SceneKinds {
  public:
    // Holds only references to the pool and its entries. Efect4Scene builds a new one for each
    // call, so no state lives here between calls.
    explicit SceneKinds(Efect4& pool) : p(pool), e(pool.e) {}
    void SetUp(int32_t i);
    void Step(int32_t i);

  private:
    void SetUpFleet(int32_t i);
    void SetUpFortress(int32_t i);
    void SetUpFlash(int32_t i);
    void SetUpRecord(int32_t i);
    void SetBeamColour(int32_t i, int32_t beamAlpha);
    void StepFleetBody(int32_t i);
    void StepWake(int32_t i);
    void StepFortress(int32_t i);
    void StepBeam(int32_t i);
    void StepCoreGlow(int32_t i);
    void StepFlash(int32_t i);
    // A part's body is the entry its link names; a link outside the pool names none.
    bool HasBody(int32_t i) const { return e.link[i] >= 0 && e.link[i] < Efect4::kEntries; }
    // The part's draw point: its body's draw point plus (cos a, sin a) * d.
    void Follow(int32_t i, float a, float d);
    void SetCell(int32_t i, float left, float top, float right, float bottom) {
        EntryPool::SetCell(e, i, left, top, right, bottom);
    }
    void AddEntry(int32_t k, float x, float y, float scale, float angle, int32_t link) {
        p.AddEntry(k, x, y, scale, angle, link);
    }
    void FreeEntry(int32_t i) { p.FreeEntry(i); }

    Efect4& p;
    Efect4::Entries& e;
};

} // namespace

// The body's draw point is read as it stands when this runs. The angle is in radians, and a
// negative d puts the part on the far side. For example, a = π and d = 80 place it 80 px left of
// the body.
void SceneKinds::Follow(int32_t i, float a, float d) {
    const int32_t b = e.link[i];
    e.drawX[i] = e.drawX[b] + std::cos(a) * d;
    e.drawY[i] = e.drawY[b] + std::sin(a) * d;
}

void SceneKinds::SetUp(int32_t i) {
    // What every scene kind starts from; the kinds change what they need.
    e.alpha[i] = 255;
    e.mode[i] = -1;
    e.scaleX[i] = e.scaleY[i] = e.scale[i];
    e.drawX[i] = e.worldX[i];
    e.drawY[i] = e.worldY[i];
    e.textureSlot[i] = kFigureSheet;
    const int32_t k = e.kind[i];
    if (IsPart(k) && !HasBody(i)) {
        return; // no body to hang on: the step frees it
    }
    // The blast is set up here with the fleet, although it is no part and keeps no body.
    if (k == kFlagship || k == kEscort || k == kWake || k == kEngineLow || k == kEngineHigh || k == kBlast) {
        SetUpFleet(i);
    } else if (k == kDrifter) {
        // The two draws are taken in this order, timer then frame. This gives a start point in the
        // animation of 0..11 steps and a frame of 0..2.
        const int32_t timer = GameRand() % 12;
        const int32_t frameNo = GameRand() % 3;
        SetCell(i, 0.0f, 384.0f, 96.0f, 416.0f);
        e.animTimer[i] = timer;
        e.animFrame[i] = frameNo;
        // A drifter's speed scales with its size. For example, scale 0.6 moves 0.04 px right and
        // 0.06 px down each step.
        e.velocityX[i] = e.scale[i] / 15.0f;
        e.velocityY[i] = e.scale[i] / 10.0f;
        e.drawLayer[i] = DrifterLayer(e.scale[i], e.link[i]);
    } else if (k >= kFortress && k <= kWingBeam) {
        SetUpFortress(i);
    } else if (k >= kRing && k <= kGlare) {
        SetUpFlash(i);
    } else {
        SetUpRecord(i);
    }
}

void SceneKinds::SetUpFleet(int32_t i) {
    const int32_t k = e.kind[i];
    // The parts start from the body's world point, scale and angle. Each one is added with the
    // body's index i as its link.
    const float x = e.worldX[i], y = e.worldY[i], s = e.scale[i], a = e.angle[i];
    switch (k) {
    case kFlagship:
        SetCell(i, 0.0f, 0.0f, 512.0f, 128.0f);
        // A body's layer is its add's link argument. Its parts sit one layer over it, and blasts
        // that burst from it sit two layers over it.
        e.drawLayer[i] = e.link[i];
        AddEntry(kWake, x, y, s, a, i);
        AddEntry(kEngineLow, x, y, s, a, i);
        AddEntry(kEngineHigh, x, y, s, a, i);
        break;
    case kEscort:
        SetCell(i, 0.0f, 416.0f, 288.0f, 512.0f);
        e.drawLayer[i] = e.link[i];
        // The escort's low engine is half a unit smaller than the body.
        AddEntry(kEngineLow, x, y, s - 0.5f, a, i);
        AddEntry(kEngineHigh, x, y, s, a, i);
        break;
    case kWake:
    case kEngineLow:
    case kEngineHigh:
        SetCell(i, 0.0f, 352.0f, 80.0f, 384.0f);
        e.drawLayer[i] = e.drawLayer[e.link[i]] + 1;
        // The animation phase comes from the body's index. For example, body 14 gives 2, so the
        // parts of different bodies flicker out of step, while the parts of one body share the
        // same phase.
        e.timer[i] = e.frame[i] = e.link[i] % 6;
        if (k == kWake) {
            e.velocityX[i] = 1.57075f; // a quarter turn off the body's angle
            e.velocityY[i] = 16.0f;    // distance
        }
        break;
    case kBlast: {
        // Picks one of two 64 px rows: top 384 or top 448. The frame steps later move only left
        // and right, so the row holds for the blast's whole life.
        const int32_t row = GameRand() % 2;
        e.textureSlot[i] = kBlastSheet;
        SetCell(i, 0.0f, 384.0f + 64.0f * row, 64.0f, 448.0f + 64.0f * row);
        e.drawLayer[i] = e.link[i] + 2;
        e.timer[i] = 4;
        e.frame[i] = 0;
        break;
    }
    default:
        break;
    }
}

void SceneKinds::SetUpFortress(int32_t i) {
    const int32_t k = e.kind[i];
    const float s = e.scale[i];
    const int32_t b = e.link[i];
    switch (k) {
    case kFortress: {
        SetCell(i, 0.0f, 128.0f, 192.0f, 288.0f);
        e.drawLayer[i] = 20;
        const float x = e.worldX[i], y = e.worldY[i], a = e.angle[i];
        // The three wings differ only in the add's angle. Their set-up reads that angle as the
        // wing's direction off the body, not as the wing's own turn.
        for (float wing : {-1.2f, 0.0f, 1.2f}) {
            AddEntry(kWing, x, y, s, wing, i);
        }
        AddEntry(kCore, x, y, s, 0.0f, i);
        AddEntry(kSpine, x, y, s, a, i);
        break;
    }
    case kWing: {
        // The age of 0..49 sets when the wing fires. A wing's beam is added when its timer reaches
        // 200, which is 151 to 200 steps after set-up.
        const int32_t t = GameRand() % 10;
        const int32_t f = GameRand() % 8;
        const int32_t age = GameRand() % 50;
        SetCell(i, 0.0f, 288.0f, 64.0f, 352.0f);
        e.drawLayer[i] = e.drawLayer[b] + 2;
        e.animTimer[i] = t;
        e.animFrame[i] = f;
        e.timer[i] = age;
        e.velocityY[i] = e.angle[i]; // the wing's direction off the body's angle
        // Its own turn and distance by which wing it is.
        if (e.velocityY[i] < -0.6f) {
            e.angle[i] = e.angle[b] - 0.72f;
            e.velocityX[i] = 64.0f;
        } else if (e.velocityY[i] > 0.6f) {
            e.angle[i] = e.angle[b] + 1.25f;
            e.velocityX[i] = 64.0f;
        } else {
            e.angle[i] = e.angle[b] + 0.05f;
            e.velocityX[i] = 80.0f;
        }
        Follow(i, e.angle[b] + e.velocityY[i], e.velocityX[i] * e.scaleX[i]);
        break;
    }
    case kCore: {
        const int32_t t = GameRand() % 10;
        const int32_t f = GameRand() % 4;
        const int32_t age = GameRand() % 50;
        SetCell(i, 192.0f, 128.0f, 256.0f, 192.0f);
        e.drawLayer[i] = e.drawLayer[b] + 4;
        e.animTimer[i] = t;
        e.animFrame[i] = f;
        e.timer[i] = age;
        // With a distance of 0 the core sits on the body's draw point. Each step stores scale ×
        // this value back into it, so it stays 0.
        e.velocityX[i] = 0.0f;
        e.velocityY[i] = e.angle[i];
        Follow(i, e.angle[b] + e.velocityY[i], e.scaleX[i] * e.velocityX[i]);
        // The glow's body is the core, not the hull, so the glow follows the core and sizes itself
        // against the core's scale.
        AddEntry(kCoreGlow, e.worldX[i], e.worldY[i], s, 0.0f, i);
        break;
    }
    case kSpine:
        SetCell(i, 288.0f, 192.0f, 320.0f, 288.0f);
        e.drawLayer[i] = e.drawLayer[b] + 1;
        e.animTimer[i] = e.animFrame[i] = e.timer[i] = 0;
        e.angle[i] = e.angle[b];
        e.velocityX[i] = 80.0f;   // distance
        e.velocityY[i] = 3.1415f; // straight back from the body's angle
        Follow(i, e.angle[b] + e.velocityY[i], e.velocityX[i] * e.scaleX[i]);
        break;
    case kMainBeam:
        SetCell(i, 192.0f, 192.0f, 288.0f, 288.0f);
        e.drawLayer[i] = e.drawLayer[b] + 1;
        SetBeamColour(i, 192);
        // The beam starts as a flat line, 6 times the hull's scale wide with no height; StepBeam
        // opens it later.
        e.scaleX[i] = 6.0f * s;
        e.scaleY[i] = 0.0f;
        // A negative distance puts the beam behind the hull's angle. With s = 1 the distance is 6
        // × -60 = -360, so the beam sits 360 px back along the angle.
        e.velocityX[i] = -60.0f;
        e.velocityY[i] = e.angle[b];
        e.timer[i] = 0;
        Follow(i, e.angle[b], e.scaleX[i] * e.velocityX[i]);
        break;
    case kCoreGlow:
        SetCell(i, 384.0f, 384.0f, 512.0f, 512.0f);
        e.drawLayer[i] = e.drawLayer[b] + 1;
        SetBeamColour(i, 128);
        e.scaleX[i] = e.scaleY[i] = 0.0f;
        e.timer[i] = 0;
        break;
    case kWingBeam:
        SetCell(i, 288.0f, 416.0f, 320.0f, 448.0f);
        e.drawLayer[i] = e.drawLayer[b] + 1;
        SetBeamColour(i, 192);
        e.scaleX[i] = 14.0f * s;
        e.scaleY[i] = 0.0f;
        // The beam sits along the wing's own angle. With s = 1 the distance is 14 × 16.25 = 227.5
        // px from the wing's draw point.
        e.velocityX[i] = 16.25f;
        e.velocityY[i] = e.angle[b];
        Follow(i, e.velocityY[i], e.scaleX[i] * e.velocityX[i]);
        break;
    default:
        break;
    }
}

// Gives the beam kinds a yellow tint of red 255, green 255 and blue 0, at the given alpha.
void SceneKinds::SetBeamColour(int32_t i, int32_t beamAlpha) {
    e.alpha[i] = beamAlpha;
    e.red[i] = 255;
    e.green[i] = 255;
    e.blue[i] = 0;
}

void SceneKinds::SetUpFlash(int32_t i) {
    switch (e.kind[i]) {
    case kFlash:
        SetCell(i, 480.0f, 352.0f, 512.0f, 388.0f);
        e.alpha[i] = 192;
        // The flash starts 0.1 wide with no height; StepFlash then widens it six times as fast as
        // it grows tall.
        e.scaleX[i] = 0.1f;
        e.scaleY[i] = 0.0f;
        break;
    case kRing:
        SetCell(i, 384.0f, 384.0f, 512.0f, 512.0f);
        e.alpha[i] = 128;
        e.red[i] = 192;
        e.green[i] = 192;
        e.blue[i] = 0;
        e.scaleX[i] = e.scaleY[i] = 0.1f;
        break;
    case kGlare:
        e.textureSlot[i] = kGlareSheet;
        SetCell(i, 0.0f, 0.0f, 128.0f, 128.0f);
        e.alpha[i] = 112;
        e.frame[i] = 0;
        e.scaleX[i] = e.scaleY[i] = 0.1f;
        break;
    default:
        break;
    }
}

// Any scene kind not caught before ends up here. It gets the record sheet and layer 50 even when
// it is neither a plate nor a portrait.
void SceneKinds::SetUpRecord(int32_t i) {
    const int32_t k = e.kind[i];
    e.textureSlot[i] = kRecordSheet;
    e.drawLayer[i] = 50;
    if (k >= kPlateFirst && k <= kPlateLast) {
        // The add's link picks the plate's 32 px row on the sheet. For example, link 3 takes rows
        // 96..128.
        const float row = 32.0f * static_cast<float>(e.link[i]);
        SetCell(i, 0.0f, row, 96.0f, row + 32.0f);
        e.red[i] = e.green[i] = e.blue[i] = 192;
        // Blinks timer + 1 times before it stays.
        e.timer[i] = e.link[i] == 14 ? 8 : e.link[i] == 15 ? 18 : e.link[i];
    } else if (k >= kPortraitFirst && k <= kPortraitLast) {
        const float left = k == kPortraitFirst ? 0.0f : 128.0f;
        SetCell(i, left, 0.0f, left + 128.0f, 128.0f);
        e.alpha[i] = 160;
        e.timer[i] = e.link[i];
    }
}

void SceneKinds::Step(int32_t i) {
    const int32_t k = e.kind[i];
    if (IsPart(k) && !HasBody(i)) {
        FreeEntry(i); // only a wrong add leaves a part without a body
        return;
    }
    if (k == kFlagship || k == kEscort) {
        StepFleetBody(i);
    } else if (k == kWake) {
        StepWake(i);
    } else if (k == kBlast) {
        // The timer counts 4 down to -1, so the frame moves on every 5 steps. Frames 1..8 show at
        // steps 5..40, and frame 9 at step 45 frees the blast.
        if (--e.timer[i] < 0) {
            e.timer[i] = 4;
            if (++e.frame[i] > 8) {
                FreeEntry(i);
            } else {
                e.srcLeft[i] = 64.0f * static_cast<float>(e.frame[i]);
                e.srcRight[i] = e.srcLeft[i] + 64.0f;
            }
        }
    } else if (k == kDrifter) {
        e.drawX[i] += e.velocityX[i];
        e.drawY[i] += e.velocityY[i];
        // The frame changes every 13 steps and cycles through frames 0..3. Those are cells 96 px
        // apart, starting at 0, 96, 192 and 288.
        if (++e.animTimer[i] > 12) {
            e.animTimer[i] = 0;
            if (++e.animFrame[i] > 3) {
                e.animFrame[i] = 0;
            }
            e.srcLeft[i] = 96.0f * static_cast<float>(e.animFrame[i]);
            e.srcRight[i] = e.srcLeft[i] + 96.0f;
        }
    } else if (k >= kFortress && k <= kSpine) {
        StepFortress(i);
    } else if (k >= kMainBeam && k <= kWingBeam) {
        StepBeam(i);
    } else if (k >= kRing && k <= kGlare) {
        StepFlash(i);
    } else if (k >= kPlateFirst && k <= kPlateLast) {
        e.drawY[i] -= forwardSpeed; // rolls up with the records
        // Alpha runs 255 down to -1 in 32 steps and then wraps, and each wrap uses up one count of
        // the timer. For example, link 14 gives a timer of 8, which means 9 blinks of 32 steps
        // each. Setting mode to 1 ends the loop, and a timer of 255 or more never blinks.
        if (e.mode[i] == -1 && e.timer[i] < 255) {
            e.alpha[i] -= 8;
            if (e.alpha[i] < 0) {
                e.alpha[i] = 255;
                if (--e.timer[i] < 0) {
                    e.mode[i] = 1; // done blinking: stays lit
                }
            }
        }
    } else if (k >= kPortraitFirst && k <= kPortraitLast) {
        e.drawY[i] -= forwardSpeed;
    }
}

void SceneKinds::StepFleetBody(int32_t i) {
    e.drawX[i] -= 0.1f;
    e.drawY[i] -= 0.1f;
    // The body shrinks by 1/800 of its scale each step. This is a geometric fade toward the
    // distance, so the shrink slows as the body gets smaller.
    e.scaleX[i] -= e.scaleX[i] / 800.0f;
    e.scaleY[i] -= e.scaleY[i] / 800.0f;
    if (e.scaleY[i] < 0.0f) {
        FreeEntry(i);
    }
    // sceneFrame is compared as unsigned, so the burning starts on frame 281.
    if (static_cast<uint32_t>(sceneFrame) <= kFleetBurnsAfter) {
        return;
    }
    // The fleet burns: red, fading, bursting here and there. A body freed here still finishes the
    // step, as every entry does.
    e.red[i] = 128;
    e.green[i] = 0;
    e.blue[i] = 0;
    // The alpha drops by 0, 1 or 2 per step at random, so each body burns out at its own pace.
    const int32_t fade = GameRand() % 3;
    e.alpha[i] -= fade;
    if (e.alpha[i] < 0) {
        e.alpha[i] = 0;
        FreeEntry(i);
    }
    const int32_t burst = GameRand() % 8;
    // Only one draw in eight, the value 4, lets the body burst on this step.
    if (burst != 4) {
        return;
    }
    // The spans are the body's box in px, truncated. For example, scale 0.5 gives 128 × 48. The
    // modulo below needs both spans to be non-zero.
    const int32_t spanX = static_cast<int32_t>(256.0f * e.scaleX[i]);
    const int32_t spanY = static_cast<int32_t>(96.0f * e.scaleY[i]);
    if (spanX == 0 || spanY == 0) {
        return; // too small to burst anywhere
    }
    // The add's arguments: the later one first.
    const int32_t offY = GameRand() % spanY;
    const int32_t offX = GameRand() % spanX;
    // The offsets are measured from the box's top-left corner, which is half the box's width and
    // height from the draw point.
    const float x = e.drawX[i] - 128.0f * e.scaleX[i] + static_cast<float>(offX);
    const float y = e.drawY[i] - 48.0f * e.scaleX[i] + static_cast<float>(offY);
    // The blast is half the body's scale and takes the body's layer as its link, so SetUpFleet
    // puts it two layers over the body.
    AddEntry(kBlast, x, y, 0.5f * e.scaleX[i], 0.0f, e.drawLayer[i]);
}

void SceneKinds::StepWake(int32_t i) {
    const int32_t b = e.link[i];
    // The wake copies its body's scale (less 0.25), angle, colour and alpha. This way it shrinks,
    // turns, reddens and fades together with the body, and it is freed once the alpha drops below
    // 3 or the scale drops below 0.
    e.scaleX[i] = e.scaleX[b] - 0.25f;
    e.scaleY[i] = e.scaleY[b] - 0.25f;
    e.angle[i] = e.angle[b];
    e.red[i] = e.red[b];
    e.green[i] = e.green[b];
    e.blue[i] = e.blue[b];
    e.alpha[i] = e.alpha[b];
    if (e.alpha[i] < 3) {
        FreeEntry(i);
    }
    Follow(i, e.velocityX[i] + e.angle[i], e.velocityY[i] * e.scaleX[i]);
    // The timer counts 6 down to -1, so the frame changes every 7 steps. It cycles 0..5 over 80 px
    // cells.
    if (--e.timer[i] < 0) {
        e.timer[i] = 6;
        if (++e.frame[i] > 5) {
            e.frame[i] = 0;
        }
        e.srcLeft[i] = 80.0f * static_cast<float>(e.frame[i]);
        e.srcRight[i] = e.srcLeft[i] + 80.0f;
    }
    if (e.scaleY[i] < 0.0f) {
        FreeEntry(i);
    }
}

void SceneKinds::StepFortress(int32_t i) {
    const int32_t b = e.link[i];
    switch (e.kind[i]) {
    case kFortress:
        // The main beam is added exactly once, on the hull's 100th step. It takes the scale the
        // hull has grown to by then.
        if (++e.timer[i] == 100) {
            AddEntry(kMainBeam, e.worldX[i], e.worldY[i], e.scaleX[i], e.angle[i], i);
        }
        // The growth is linear; for example, after 1000 steps the scale is 0.4 larger.
        e.scaleX[i] += 0.0004f; // the figure slowly comes closer
        e.scaleY[i] += 0.0004f;
        break;
    case kWing:
        e.scaleX[i] = e.scaleX[b];
        e.scaleY[i] = e.scaleY[b];
        Follow(i, e.angle[b] + e.velocityY[i], e.velocityX[i] * e.scaleX[i]);
        if (++e.animTimer[i] > 8) {
            e.animTimer[i] = 0;
            if (++e.animFrame[i] > 7) {
                e.animFrame[i] = 0;
            }
            e.srcLeft[i] = 64.0f * static_cast<float>(e.animFrame[i]);
            e.srcRight[i] = e.srcLeft[i] + 64.0f;
        }
        // The wing beam takes the add's scale, not the wing's current scale. So a beam's width
        // stays fixed even while the hull grows.
        if (++e.timer[i] == 200) {
            AddEntry(kWingBeam, e.worldX[i], e.worldY[i], e.scale[i], e.angle[i], i);
        }
        break;
    case kCore: {
        e.scaleX[i] = e.scaleY[i] = e.scaleX[b];
        const float d = e.scaleX[i] * e.velocityX[i];
        Follow(i, e.angle[b] + e.velocityY[i], d);
        e.velocityX[i] = d;
        e.angle[i] += 0.01f;
        if (++e.animTimer[i] > 6) {
            e.animTimer[i] = 0;
            // Frames 0..4 come from cells 64 px apart, starting at x = 192, and the frame changes
            // every 7 steps.
            if (++e.animFrame[i] > 4) {
                e.animFrame[i] = 0;
            }
            e.srcLeft[i] = 192.0f + 64.0f * static_cast<float>(e.animFrame[i]);
            e.srcRight[i] = e.srcLeft[i] + 64.0f;
        }
        break;
    }
    case kSpine:
        e.scaleX[i] = e.scaleX[b];
        e.scaleY[i] = e.scaleY[b];
        Follow(i, e.angle[b] + e.velocityY[i], e.velocityX[i] * e.scaleX[i]);
        // The && stops animTimer from counting until the timer passes 690. After that the frame
        // changes every 13 steps; frames 1..6 play once, and then 3..6 repeat.
        if (++e.timer[i] > 690 && ++e.animTimer[i] > 12) {
            e.animTimer[i] = 0;
            if (++e.animFrame[i] > 6) {
                e.animFrame[i] = 3;
            }
            e.srcLeft[i] = 288.0f + 32.0f * static_cast<float>(e.animFrame[i]);
            e.srcRight[i] = e.srcLeft[i] + 32.0f;
        }
        break;
    default:
        break;
    }
}

void SceneKinds::StepBeam(int32_t i) {
    const int32_t b = e.link[i];
    switch (e.kind[i]) {
    case kMainBeam: {
        const int32_t t = ++e.timer[i];
        // After step 600 the beam opens by 3% of the hull's height per step. It stops once it
        // passes 1.1 times that height, which takes about 37 steps.
        if (t > 600 && e.scaleY[i] < 1.1f * e.scaleY[b]) {
            e.scaleY[i] += 0.03f * e.scaleY[b];
        }
        e.scaleX[i] = 6.0f * e.scaleX[b];
        Follow(i, e.angle[b], e.scaleX[i] * e.velocityX[i]);
        // It flickers, dimmer while it opens.
        if (t > 600 && t < 700) {
            e.alpha[i] = GameRand() % 128;
        } else {
            e.alpha[i] = 128 + GameRand() % 64;
        }
        break;
    }
    case kCoreGlow:
        StepCoreGlow(i);
        break;
    case kWingBeam:
        // The beam opens by 0.25% of the wing's height per step up to 0.75 times that height,
        // which takes about 300 steps.
        if (e.scaleY[i] < 0.75f * e.scaleY[b]) {
            e.scaleY[i] += 0.0025f * e.scaleY[b];
        }
        // These are set again each step, so the beam keeps following the wing's angle as it
        // changes.
        e.velocityX[i] = 16.25f;
        e.velocityY[i] = e.angle[b];
        Follow(i, e.velocityY[i], e.scaleX[i] * e.velocityX[i]);
        if (++e.animTimer[i] > 1) {
            e.animTimer[i] = 0;
            if (++e.animFrame[i] > 7) {
                e.animFrame[i] = 0;
            }
            // Eight cells of a three-column grid.
            const float left = 288.0f + 32.0f * static_cast<float>(e.animFrame[i] % 3);
            const float top = 416.0f + 32.0f * static_cast<float>(e.animFrame[i] / 3);
            SetCell(i, left, top, left + 32.0f, top + 32.0f);
        }
        break;
    default:
        break;
    }
}

void SceneKinds::StepCoreGlow(int32_t i) {
    const int32_t b = e.link[i];
    const int32_t t = ++e.timer[i];
    const float px = e.scaleX[b], py = e.scaleY[b];
    // The glow starts growing after step 180, by 0.4% of the core's scale per step. It is held at
    // 1.25 times the core's scale, which it reaches about 313 steps later. Alpha also climbs by 1
    // per step to 192.
    if (t < 701) {
        if (t > 180) {
            if (e.scaleX[i] >= 1.25f * px) {
                e.scaleX[i] = 1.25f * px;
                e.scaleY[i] = 1.25f * py;
            } else {
                e.scaleX[i] += 0.004f * px;
                e.scaleY[i] += 0.004f * py;
            }
            if (e.alpha[i] < 192) {
                e.alpha[i] += 1;
            }
        }
        return;
    }
    // It dies down, slower the smaller it gets, and stops at a third of the body's size.
    float k = 0.0f;
    // The shrink rate steps down as the glow passes 0.6, 0.55 and 0.45 of the core's scale. For
    // example, going from 1.25 to 0.6 at 0.015 per step takes 44 steps.
    if (e.scaleX[i] > 0.6f * px) {
        k = 0.015f;
    } else if (e.scaleX[i] > 0.55f * px) {
        k = 0.01f;
    } else if (e.scaleX[i] > 0.45f * px) {
        k = 0.005f;
    } else if (e.scaleX[i] > 0.35f * px) {
        k = 0.001f;
    } else {
        return;
    }
    e.scaleX[i] -= k * px;
    e.scaleY[i] -= k * py;
}

void SceneKinds::StepFlash(int32_t i) {
    switch (e.kind[i]) {
    case kFlash:
        e.alpha[i] -= 4;
        // After the 36 steps to alpha 48, the flash is 2.26 wide and 0.46 tall.
        e.scaleX[i] += 0.06f;
        e.scaleY[i] += 0.01f;
        if (e.alpha[i] == 48) {
            // Once, on the way down: 192 - 4 * 36.
            AddEntry(kGlare, e.drawX[i], e.drawY[i], 0.1f, 1.0f, -1);
            AddEntry(kRing, e.drawX[i], e.drawY[i], 0.1f, 1.0f, -1);
        }
        // 192 - 4 × 44 = 16 is the first value below 20, so the flash lives 44 steps. The free
        // does not end the step, so the alpha is also set to zero here.
        if (e.alpha[i] < 20) {
            FreeEntry(i);
            e.alpha[i] = 0;
        }
        break;
    case kRing:
        e.angle[i] += 0.01f;
        e.scaleX[i] += 0.1f;
        e.scaleY[i] += 0.1f;
        // From scale 0.1 the ring passes 8 after 80 steps and 40 after 400 steps. From there its
        // alpha of 128 falls by 2 per step, which takes 64 more steps.
        if (e.drawLayer[i] == 0 && e.scaleX[i] > 8.0f) {
            e.drawLayer[i] = 50; // from now on over everything else
        }
        if (e.scaleX[i] > 40.0f) {
            e.alpha[i] -= 2;
            if (e.alpha[i] < 0) {
                e.alpha[i] = 0;
                FreeEntry(i);
            }
        }
        break;
    case kGlare:
        if (e.scaleX[i] >= 10.0f) {
            FreeEntry(i);
            break;
        }
        // The growth quickens because life counts up each step. If life starts at 0, the scale is
        // 0.1 + n(n+1)/240 after n steps, so it reaches 10 at step 49. That is before the alpha of
        // 112 would fall below 4.
        e.life[i] += 1;
        e.alpha[i] -= 2;
        e.scaleX[i] = e.scaleY[i] = e.scaleX[i] + static_cast<float>(e.life[i]) / 120.0f;
        if (e.alpha[i] < 4) {
            e.alpha[i] = 0;
            FreeEntry(i);
        }
        break;
    default:
        break;
    }
}

void Efect4Scene::SetUp(Efect4& pool, int32_t i) {
    SceneKinds(pool).SetUp(i);
}

void Efect4Scene::Step(Efect4& pool, int32_t i) {
    SceneKinds(pool).Step(i);
}
