/*
 * Builds the whole opening and plays its first scene. The constructor sets the opening's shared
 * state, loads every sheet the scenes draw from, and creates scenes Op2 to Op7 along with the
 * tasks they share. Script acts on set sceneFrame values: it fades the caption in, opens the
 * message at 100, starts the music at 270, shrinks and brightens the picture after 100 and shows
 * the line at 780. DrawScene turns these fields into two pictures.
 */
#include "Op1.h"

#include "LoadGdat512.h"
#include "Op2.h"
#include "Op3.h"
#include "Op4.h"
#include "Op5.h"
#include "Op6.h"
#include "Op7.h"
#include "core/FadeInOut.h"
#include "core/Ogg_music.h"
#include "core/StateSink.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Efect4.h"
#include "enemies/h/EnemyH.h"
#include "platform/Platform.h"
#include "player/Player.h"
#include "shots/MyShot2.h"
#include "text/ControlMessage.h"
#include "text/message.h"

namespace {

struct Sheet {
    int slot;
    const char* path;
};
// The slots here must match the .slot numbers the scenes draw from: 5 for Op1's picture, 6, 11 and
// 13 for Op2, and 15 for Op3.
constexpr Sheet kSheets[] = {
    {5, "DATA/GDAT/a-op1.gdat"},   {6, "DATA/GDAT/a-op2.gdat"},  {11, "DATA/GDAT/a-parsonal.gdat"},
    {13, "DATA/GDAT/a-op3.gdat"},  {14, "DATA/GDAT/a-op8.gdat"}, {15, "DATA/GDAT/a-op5-1.gdat"},
    {16, "DATA/GDAT/a-op4.gdat"},  {22, "DATA/GDAT/a-op6.gdat"}, {24, "DATA/GDAT/a-op7.gdat"},
    {27, "DATA/GDAT/a-op11.gdat"},
};

} // namespace

Op1::Op1() {
    scaleX = 1.0f;
    scaleY = 1.0f;
    titlePhase = 1;
    skipLatch = 1;
    screenX = 512.0f;
    screenY = 300.0f;
    playerHitState = 62; // nothing hurts the ship during the opening
    forwardSpeed = 1.0f;
    stageId = 9999;
    sideSpeed = 0.0f;
    kind = kKind;
    viewAngle = 0.0f;
    state = 0; // the first scene never waits
    alpha = 0;
    angle = -0.3f;
    captionAlpha = 0;
    sceneFrame = 0;
    gamePhase = kPhaseRunning;

    for (const Sheet& s : kSheets) {
        LoadGdat512(s.path, s.slot);
    }
    CreateTask<Op2>(0.311f);
    CreateTask<Op3>(0.312f);
    CreateTask<Op4>(0.313f);
    CreateTask<Op5>(0.314f);
    CreateTask<Op6>(0.315f);
    CreateTask<Op7>(0.315f);
    CreateTask<EnemyH>(0.675f);
    CreateTask<MyShot2>(0.68f);
    CreateTask<Efect4>(0.9951f);
    // The constructor's speed gives way to the opening ship's own values.
    CreateTask<Player>(0.71f, 64.0f, 100.0f, 4.0f, PlayerKind::Opening, 0, nullptr, 0);
    CreateTask<ControlMessage>(0.995f);
    // The fade task starts in its fading-in mode, so the opening comes up out of black.
    CreateTask<FadeInOut>(0.999f, FadeInOut::kFadingIn);
    CreateTask<Ogg_music>(0.999991f);
}

void Op1::Script() {
    // One step per Script call, so the caption is fully shown after 255 calls.
    if (captionAlpha < 255) {
        ++captionAlpha;
    }
    // Runs once, on frame 100; when MessageWindow finds no window, no message opens.
    if (sceneFrame == kMessageFrame) {
        if (ControlMessage* window = MessageWindow()) {
            window->slideOffset = 0.0f;
            window->slideMode = 1;
            window->OpenMessage(2, 1, 242.0f, 300.0f, 670, 1, -1);
        }
    }
    if (sceneFrame == kMusicFrame) {
        StartMusic();
    }
    // Each call after frame 100 takes 0.0002 off both scales until they are no longer above 0.5.
    // Starting from 1.0, that takes 2500 calls.
    if (sceneFrame > kMessageFrame) {
        if (scaleX > 0.5f) {
            scaleX -= 0.0002f;
            scaleY -= 0.0002f;
        }
        // Alpha rises only on even frames past 100: from 0 it gains 1 at 102, 104 and so on, and
        // reaches 255 at frame 102 + 254 × 2 = 610.
        if (sceneFrame % 2 == 0 && alpha < 255) {
            ++alpha;
        }
    }
    if (sceneFrame == kLineFrame) {
        // Centred a little above the middle of the play field.
        CreateTask<message>(0.9999f, 2900, "3 YEARS AFTER", 2, 512.0f, 352.0f, 1, 1.25f, 0.0f);
    }
}

// Uses the first OggMusic task. Without one, a message box reports the failure when the platform
// has a system object, and no music plays.
void Op1::StartMusic() {
    auto* music = static_cast<Ogg_music*>(FindTaskByGroup(TaskGroup::OggMusic, 0));
    if (music == nullptr) {
        if (platform::System* system = platform::Current().system) {
            system->ShowMessage("サウンド再生できません", "oggタスクの取得に失敗しました");
        }
        return;
    }
    music->channel = Ogg_music::kStageChannel;
    music->stagePlayer.Open("DATA/music/OP1-1.ogg");
    music->stagePlayer.SetVolume(music->volume);
    music->stagePlayer.Play();
}

// Both pictures take their alpha from the top byte over white; for example, alpha 128 gives
// 0x80FFFFFF.
void Op1::DrawScene(platform::Sprite* sprite) {
    // The picture shrinks about its centre and leans about a point above it.
    Picture main{.slot = 5,
                 .left = 0,
                 .top = 0,
                 .right = 512,
                 .bottom = 384,
                 .anchorX = 256.0f,
                 .anchorY = 192.0f,
                 .x = 512.0f,
                 .y = 334.0f,
                 .scaleX = scaleX,
                 .scaleY = scaleY,
                 .rotation = angle,
                 .pivotX = screenX,
                 .pivotY = screenY,
                 .transformed = true,
                 .colour = static_cast<uint32_t>(alpha & 255) << 24 | 0x00FFFFFFu};
    // The main picture is drawn first, so the caption lies over it.
    DrawPicture(sprite, main);
    // The caption is untransformed: the cell point (128, 48) lands at (200, 600) and fades in with
    // captionAlpha.
    Picture caption{.slot = 12,
                    .left = 0,
                    .top = 0,
                    .right = 256,
                    .bottom = 64,
                    .anchorX = 128.0f,
                    .anchorY = 48.0f,
                    .x = 200.0f,
                    .y = 600.0f,
                    .colour = static_cast<uint32_t>(captionAlpha & 255) << 24 | 0x00FFFFFFu};
    DrawPicture(sprite, caption);
}

// Adds captionAlpha after the base fields, so the digest also covers this scene's own state.
void Op1::DigestFields(StateSink& s) const {
    OpeningScene::DigestFields(s);
    s.Add("captionAlpha", captionAlpha);
}
