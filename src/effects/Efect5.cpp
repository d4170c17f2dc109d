/*
 * Runs the HUD panel pool. AddEntry takes a slot through EntryPool::Take, and a kind below 50 then
 * adds a frame and four children that hold the panel's index in linkId. Update moves each panel
 * through opening, open and closing. It makes each child copy its panel's scales, track its
 * panel's vertical place and run its own blink, and a child frees itself once its panel's slot is
 * free. Draw visits live entries through EntryPool::DrawLayers by the drawLayer each part sets,
 * and DigestFields passes every array to the state sink.
 */
#include "Efect5.h"

#include "core/StateSink.h"

#include "EntryPool.h"
#include "core/Random.h"
#include "core/SoundBank.h"

namespace {

constexpr int32_t kOpening = 4, kOpen = 8, kClosing = 7;
constexpr int32_t kIdle = -1, kBlinking = 1;
constexpr int32_t kSoundPanelMove = 90, kSoundPanelStop = 91;

bool IsPanel(int32_t k) {
    return k < 50;
}

} // namespace

// Each entry starts free with linkId -2, which SetUpChild and StepChild both read as having no
// panel.
Efect5::Efect5() {
    kind = 0;
    groupId = TaskGroup::Efect5;
    counter = 0;
    for (int32_t i = 0; i < kEntries; ++i) {
        e.entryIndex[i] = 0;
        e.kind[i] = EntryPool::kFreeKind;
        e.state[i] = 0;
        e.drawX[i] = e.drawY[i] = e.scaleX[i] = e.scaleY[i] = e.targetScaleY[i] = e.angle[i] = 0.0f;
        e.alpha[i] = e.tick[i] = e.openTimer[i] = e.frame[i] = 0;
        SetCell(i, 0.0f, 0.0f, 0.0f, 0.0f);
        e.textureSlot[i] = 0;
        e.blinkState[i] = 1;
        e.drawLayer[i] = 0;
        e.linkId[i] = -2;
    }
}

void Efect5::FreeEntry(int32_t index) {
    EntryPool::Free(counter, e.kind, index);
}

void Efect5::AddEntry(int32_t entryKind, float x, float y, float entryScaleX, float entryScaleY,
                      float entryAngle, float targetScaleY, int32_t value) {
    // A full pool gives a negative index and nothing is added. For a panel that also means none of
    // its children are added.
    const int32_t i = EntryPool::Take(counter, e.kind);
    if (i < 0) {
        return;
    }
    e.entryIndex[i] = i;
    e.kind[i] = entryKind;
    e.drawX[i] = x;
    e.drawY[i] = y;
    e.scaleX[i] = entryScaleX;
    e.scaleY[i] = entryScaleY;
    e.angle[i] = entryAngle;
    e.targetScaleY[i] = targetScaleY;
    e.alpha[i] = e.tick[i] = e.openTimer[i] = e.frame[i] = 0;
    e.drawLayer[i] = 0;
    e.blinkState[i] = 1;
    e.linkId[i] = value;
    SetCell(i, 0.0f, 0.0f, 0.0f, 0.0f);
    if (IsPanel(entryKind)) {
        SetUpPanel(i, x, y, entryScaleX, entryScaleY, entryAngle, targetScaleY, value);
    } else {
        SetUpChild(i, entryScaleY);
    }
}

void Efect5::SetUpPanel(int32_t i, float x, float y, float sx, float sy, float a, float target,
                        int32_t frames) {
    const int32_t k = e.kind[i];
    // Kinds 0 to 24 use sheet slot 22 at row k, and kinds 25 to 49 use slot 11 at row k % 25. For
    // example, kind 30 takes row 5, the cell from 640 to 768.
    const bool firstSheet = k < 25;
    const int32_t row = firstSheet ? k : k % 25;
    // The frame goes first; it takes the next free index, above the panel's.
    AddEntry(firstSheet ? 101 : 105, x, y, sx, sy, a, target, i);
    const float top = 128.0f * static_cast<float>(row);
    SetCell(i, 0.0f, top, 128.0f, top + 128.0f);
    e.textureSlot[i] = firstSheet ? 22 : 11;
    e.alpha[i] = 255;
    e.frame[i] = 0;
    e.drawLayer[i] = 1;
    e.openTimer[i] = frames;
    e.state[i] = kOpening;
    // The panel opens from zero height. The children 100 and 102 to 104 are added with a y scale
    // of 0 as well.
    e.scaleY[i] = 0.0f;
    // These children must come after the panel's SetCell and textureSlot above, because SetUpChild
    // copies the panel's srcTop and sheet for the lights and the strip.
    AddEntry(100, x, y, sx, 0.0f, a, target, i);
    AddEntry(102, x, y, sx, 0.0f, a, target, i);
    AddEntry(103, x, y, sx, 0.0f, a, target, i);
    AddEntry(104, x, y, sx, 0.0f, a, target, i);
    PlaySe(kSoundPanelMove);
}

void Efect5::SetPart(int32_t i, float left, float top, float right, float bottom, int32_t slot, int32_t layer,
                     int32_t alpha) {
    SetCell(i, left, top, right, bottom);
    e.textureSlot[i] = slot;
    e.drawLayer[i] = layer;
    e.alpha[i] = alpha;
}

void Efect5::PlaceIdle(int32_t i, float x, float y) {
    e.blinkState[i] = kIdle;
    e.drawX[i] = x;
    e.drawY[i] = y;
}

void Efect5::SetUpChild(int32_t i, float sy) {
    const int32_t p = e.linkId[i];
    // A linkId outside 0 to 99 falls back to row top 0, sheet 22 and the child's own position.
    const bool hasParent = p >= 0 && p < kEntries;
    const float pTop = hasParent ? e.srcTop[p] : 0.0f;
    const int32_t pSlot = hasParent ? e.textureSlot[p] : 22;
    const float pX = hasParent ? e.drawX[p] : e.drawX[i];
    const float pY = hasParent ? e.drawY[p] : e.drawY[i];
    switch (e.kind[i]) {
    case 100:
        SetPart(i, 384.0f, 0.0f, 512.0f, 128.0f, 22, 0, 255);
        break;
    case 101:
        SetPart(i, 256.0f, 0.0f, 384.0f, 128.0f, 22, 3, 255);
        break;
    case 105:
        // The second sheet's panels take the frame of the second row.
        e.kind[i] = 101;
        SetPart(i, 256.0f, 128.0f, 384.0f, 256.0f, 22, 3, 255);
        break;
    case 102:
        // SetUpPanel passes sy as 0, so every offset here places the child exactly on the panel.
        // StepChild moves it to its true offset from the first step.
        SetPart(i, 129.0f, pTop + 1.0f, 159.0f, pTop + 31.0f, pSlot, 2, 0);
        PlaceIdle(i, pX, pY + 16.0f * sy);
        break;
    case 103:
        SetPart(i, 129.0f, pTop + 33.0f, 191.0f, pTop + 63.0f, pSlot, 2, 0);
        PlaceIdle(i, pX, pY - 8.0f * sy);
        break;
    case 104:
        SetPart(i, 128.0f, pTop + 112.0f, 256.0f, pTop + 128.0f, pSlot, 4, 255);
        // StepChild later places the strip 53 times the panel's y scale below the panel, not at
        // this offset.
        PlaceIdle(i, pX, pY - 196.0f * sy);
        break;
    default:
        break; // other kinds keep the common start
    }
}

void Efect5::Update() {
    // The range 100 to 104 covers every child, because SetUpChild rewrites 105 to 101.
    EntryPool::StepLive(counter, e.kind, [&](int32_t i) {
        const int32_t k = e.kind[i];
        if (IsPanel(k)) {
            StepPanel(i);
        } else if (k >= 100 && k <= 104) {
            StepChild(i);
        }
    });
}

void Efect5::StepPanel(int32_t i) {
    switch (e.state[i]) {
    case kOpening:
        // Growth is 0.05 a step, so a target of 1.0 takes about twenty steps. Then one step snaps
        // the scale to the target and plays the stop sound.
        if (e.scaleY[i] < e.targetScaleY[i]) {
            e.scaleY[i] += 0.05f;
        } else {
            e.scaleY[i] = e.targetScaleY[i];
            e.state[i] = kOpen;
            PlaySe(kSoundPanelStop);
        }
        break;
    case kOpen:
        // A value of n keeps the panel open for n + 1 steps, since it closes when the count passes
        // below zero.
        e.openTimer[i] -= 1;
        if (e.openTimer[i] < 0) {
            e.state[i] = kClosing;
            PlaySe(kSoundPanelMove);
        }
        break;
    case kClosing:
        e.scaleY[i] -= 0.05f;
        if (e.scaleY[i] < 0.0f) {
            FreeEntry(i);
            PlaySe(kSoundPanelStop);
        }
        break;
    default:
        break;
    }
}

void Efect5::StepChild(int32_t i) {
    const int32_t k = e.kind[i]; // kept: the step goes on after a free below
    const int32_t p = e.linkId[i];
    if (p < 0 || p >= kEntries) {
        FreeEntry(i); // no panel to belong to
        return;
    }
    // Children sit above their panel, so a panel freed in this pass takes them along in it. The
    // rest of the step still runs on a freed child, keeping the lights' draws in step.
    if (e.kind[p] == EntryPool::kFreeKind) {
        FreeEntry(i);
    }
    e.scaleX[i] = e.scaleX[p];
    e.scaleY[i] = e.scaleY[p];
    switch (k) {
    case 100:
        e.tick[i] -= 1;
        if (e.tick[i] < 0) {
            // The animated cell cycles four frames stacked 128 px apart, moving on every 13 steps.
            e.frame[i] = e.frame[i] >= 3 ? 0 : e.frame[i] + 1;
            e.tick[i] = 12;
            e.srcTop[i] = 128.0f * static_cast<float>(e.frame[i]);
            e.srcBottom[i] = e.srcTop[i] + 128.0f;
        }
        break;
    case 102:
        // At y scale 1, the lower light sits 16 px below the panel, the upper light 8 px above it
        // and the strip 53 px below it. All three shrink toward the panel as it closes.
        e.drawY[i] = e.drawY[p] + 16.0f * e.scaleY[p];
        StepLowerLight(i, p);
        break;
    case 103:
        e.drawY[i] = e.drawY[p] - 8.0f * e.scaleY[p];
        StepUpperLight(i);
        break;
    case 104:
        e.drawY[i] = e.drawY[p] + 53.0f * e.scaleY[p];
        break;
    default:
        break; // 101: the frame only keeps its panel's scales
    }
}

// Flickers through four cells for a random while. Its draws happen every frame as in any other;
// a closing panel then leaves it dark and idle.
void Efect5::StepLowerLight(int32_t i, int32_t p) {
    if (e.blinkState[i] == kIdle) {
        // There is a 1 in 50 chance a step to start. The blink lasts 0 to 199 steps and changes
        // cell whenever the tick is a multiple of 6, picking among columns 129, 161, 193 and 225.
        const int32_t start = GameRand() % 50;
        if (start == 25) {
            e.blinkState[i] = kBlinking;
            e.alpha[i] = 255;
            e.tick[i] = GameRand() % 200;
        }
    } else {
        e.tick[i] -= 1;
        if (e.tick[i] % 6 == 0) {
            const int32_t r = GameRand() % 4;
            e.srcLeft[i] = 129.0f + 32.0f * static_cast<float>(r);
            e.srcRight[i] = 159.0f + 32.0f * static_cast<float>(r);
        }
        if (e.tick[i] < 0) {
            e.alpha[i] = 0;
            e.blinkState[i] = kIdle;
        }
    }
    // This runs after the blink logic, so a closing panel forces the light dark on every step.
    if (e.state[p] == kClosing) {
        e.alpha[i] = 0;
        e.blinkState[i] = kIdle;
    }
}

// One short double blink, finished even while the panel closes.
void Efect5::StepUpperLight(int32_t i) {
    if (e.blinkState[i] == kIdle) {
        // There is a 1 in 100 chance a step. Once started, ticks 1 to 3 show the first cell, 4 to
        // 7 the second, 8 to 15 the first, 16 to 23 the second, and tick 24 goes dark: 24 steps in
        // all.
        const int32_t start = GameRand() % 100;
        if (start == 25) {
            e.blinkState[i] = kBlinking;
            e.srcLeft[i] = 129.0f;
            e.srcRight[i] = 191.0f;
            e.alpha[i] = 255;
            e.tick[i] = 0;
        }
        return;
    }
    e.tick[i] += 1;
    switch (e.tick[i]) {
    case 4:
    case 16:
        e.srcLeft[i] = 193.0f;
        e.srcRight[i] = 255.0f;
        break;
    case 8:
        e.srcLeft[i] = 129.0f;
        e.srcRight[i] = 191.0f;
        break;
    case 24:
        e.alpha[i] = 0;
        e.tick[i] = 0;
        e.blinkState[i] = kIdle;
        break;
    default:
        break;
    }
}

void Efect5::Draw(platform::Sprite* sprite) {
    // A counter of 0 means no live entries, so the layer walk is skipped.
    if (counter == 0) {
        return;
    }
    EntryPool::DrawLayers(counter, e.drawLayer, [&](int32_t i) {
        if (e.kind[i] == EntryPool::kFreeKind) {
            return;
        }
        // No margin: a panel whose centre is off the field is not drawn at all.
        if (!EntryPool::InField(e.drawX[i], e.drawY[i], 0.0f, 0.0f)) {
            return;
        }
        EntryPool::SpriteDraw d = EntryPool::CellSprite(e, i, e.drawX[i], e.drawY[i]);
        d.scaleX = e.scaleX[i];
        d.scaleY = e.scaleY[i];
        d.rotation = e.angle[i];
        // Each part is drawn white, with its own alpha as the only tint.
        d.color = EntryPool::Argb(e.alpha[i], 255, 255, 255);
        EntryPool::DrawSprite(sprite, d);
    });
}

void Efect5::DigestFields(StateSink& s) const {
    // The base task's fields go first, then every entry array under its own name.
    TaskEx::DigestFields(s);
    s.Add("entryIndex", e.entryIndex), s.Add("kind", e.kind), s.Add("state", e.state);
    s.Add("drawX", e.drawX), s.Add("drawY", e.drawY), s.Add("scaleX", e.scaleX), s.Add("scaleY", e.scaleY);
    s.Add("targetScaleY", e.targetScaleY), s.Add("angle", e.angle), s.Add("alpha", e.alpha);
    s.Add("tick", e.tick), s.Add("openTimer", e.openTimer), s.Add("frame", e.frame);
    s.Add("srcLeft", e.srcLeft), s.Add("srcTop", e.srcTop), s.Add("srcRight", e.srcRight);
    s.Add("srcBottom", e.srcBottom), s.Add("textureSlot", e.textureSlot), s.Add("blinkState", e.blinkState);
    s.Add("drawLayer", e.drawLayer), s.Add("linkId", e.linkId);
}

int32_t Efect5::LiveEntryCount() const {
    return EntryPool::CountLive(counter, e.kind);
}
