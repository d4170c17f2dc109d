#include "Op1.h"

#include "core/StateSink.h"

#include <cmath>

#include "Title.h"
#include "core/FadeInOut.h"
#include "core/InputDevices.h"
#include "core/Ogg_music.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "platform/Geometry.h"
#include "platform/Graphics.h"

namespace {

constexpr int kCardSize = 128;

// Colour bars over a grey frame: a picture that shows at once whether drawing, colours, alpha and
// rotation work.
platform::Image MakeTestCard() {
    static constexpr uint32_t kBars[8] = {0xFFFFFFFFu, 0xFFFFFF00u, 0xFF00FFFFu, 0xFF00FF00u,
                                          0xFFFF00FFu, 0xFFFF0000u, 0xFF0000FFu, 0xFF000000u};
    platform::Image img;
    img.width = kCardSize;
    img.height = kCardSize;
    img.pixels.resize(static_cast<size_t>(kCardSize) * kCardSize);
    for (int y = 0; y < kCardSize; ++y) {
        for (int x = 0; x < kCardSize; ++x) {
            const bool frame = x < 6 || y < 6 || x >= kCardSize - 6 || y >= kCardSize - 6;
            uint32_t c = kBars[x * 8 / kCardSize];
            if (y >= kCardSize * 3 / 4) {
                c = (c & 0x00FFFFFFu) | (static_cast<uint32_t>(255 - x * 2) << 24); // alpha ramp
            }
            img.At(x, y) = frame ? 0xFF808080u : c;
        }
    }
    return img;
}

} // namespace

Op1::Op1() {
    scaleX = 1.0f;
    scaleY = 1.0f;
    titlePhase = 1;
    skipLatch = 1;
    screenX = 512.0f;
    screenY = 300.0f;
    playerHitState = 62;
    forwardSpeed = 1.0f;
    stageId = 9999;
    groupId = TaskGroup::Title;
    sideSpeed = 0.0f;
    kind = kKind;
    viewAngle = 0.0f;
    state = 0;
    alpha = 0;
    angle = -0.3f;
    captionAlpha = 0;
    sceneFrame = 0;
    gamePhase = kPhaseRunning;
    if (d3dDevice != nullptr) {
        if (textureSlots[kTestCardSlot] != nullptr) {
            d3dDevice->ReleaseTexture(textureSlots[kTestCardSlot]);
        }
        textureSlots[kTestCardSlot] = d3dDevice->CreateTexture(MakeTestCard());
    }
    CreateTask<FadeInOut>(0.999f, FadeInOut::kFadingIn);
    CreateTask<Ogg_music>(0.999991f);
}

bool Op1::ApplySkipRule() {
    PollInput();
    bool pressed = false;
    if (inputDevices != nullptr) {
        const InputEntry& e = inputDevices->entries[0];
        for (int b = 0; b < 20; ++b) {
            pressed = pressed || e.buttons[b] != 0;
        }
    }
    if (!pressed) {
        skipLatch = 0;
        return false;
    }
    if (skipLatch != 0) {
        return true; // held since the scene began: stand still until released
    }
    skipLatch = 1;
    KillOtherTasks(this);
    CreateTask<Title>(0.9f, Title::kIntro);
    DeleteTask(this);
    return true;
}

bool Op1::StepEndOfScene() {
    TaskEx* fade = FindTaskByGroup(TaskGroup::FadeInOut, 0);
    if (gamePhase == kPhaseFadeOut) {
        if (fade == nullptr) {
            return false;
        }
        if (fade->state == FadeInOut::kClear) {
            static_cast<FadeInOut*>(fade)->Restart(FadeInOut::kFadingOut, FadeInOut::kDefaultStep);
            return true;
        }
        if (fade->state != FadeInOut::kBlack) {
            return true;
        }
        gamePhase = kPhaseLeave;
    }
    if (gamePhase == kPhaseLeave) {
        // The scenes after this one are not in the game yet: the opening ends here, as its last
        // scene ends it.
        static constexpr int32_t kGroups[] = {0,  18, 14, 9,  3,  4,  6,  2,  44,
                                              19, 20, 21, 22, 23, 12, 42, 33, 37};
        for (int32_t g : kGroups) {
            KillTasksOfGroup(this, g);
        }
        gamePhase = kPhaseLeft;
        CreateTask<Title>(0.9f, Title::kIntro);
        DeleteTask(this);
        return false;
    }
    return true;
}

void Op1::Update() {
    if (ApplySkipRule()) {
        return;
    }
    if (sceneFrame == kLastFrame) {
        gamePhase = kPhaseFadeOut;
    }
    if (gamePhase >= kPhaseFadeOut && gamePhase <= kPhaseLeft) {
        if (!StepEndOfScene()) {
            return;
        }
    }
    ++counter;
    ++sceneFrame;
}

void Op1::Draw(platform::Sprite* sprite) {
    const platform::Texture* card = textureSlots[kTestCardSlot];
    const platform::RectI src{0, 0, kCardSize, kCardSize};
    const platform::Vec3 centre{kCardSize / 2.0f, kCardSize / 2.0f, 0.0f};
    // The card turns slowly about the view anchor, drawn at three scales.
    static constexpr float kScales[3] = {3.0f, 1.5f, 0.75f};
    for (int i = 0; i < 3; ++i) {
        const float s = kScales[i];
        const platform::Vec2 scaling{s, s};
        const platform::Vec2 at{viewAnchorX, 384.0f};
        const float turn = static_cast<float>(counter) * 0.01f * static_cast<float>(i + 1);
        sprite->SetTransform(platform::MatrixTransformation2D(nullptr, 0.0f, &scaling, &at, turn, nullptr));
        const platform::Vec3 pos{at.x / s, at.y / s, 0.0f};
        sprite->Draw(card, &src, &centre, &pos, i == 0 ? 0x60FFFFFFu : 0xFFFFFFFFu);
        ++drawCount;
    }
    sprite->SetTransform(platform::Matrix2D::Identity());
}

void Op1::DigestFields(StateSink& s) const {
    TaskEx::DigestFields(s);
    s.Add("captionAlpha", captionAlpha);
    s.Add("scaleX", scaleX);
    s.Add("scaleY", scaleY);
    s.Add("skipLatch", skipLatch);
}
