/*
 * Runs each ending scene as a task of the Ending group, driven by the row of kRows that matches
 * its kind. A scene is built waiting and does nothing until Start is called; HandOver calls it for
 * each following scene. Update then runs StartBlock once where the row asks, runs Script every
 * frame, and from the row's end frame walks StepClosing's phases: fade to black, clear, wait, hand
 * over. HandOver starts the next waiting scene of the named kind and deletes this one, or creates
 * the game over after the last. The helpers wrap the text-line task, the three effect pools, the
 * random source and tile drawing.
 */
#include "EndingScene.h"

#include <cstdio>

#include "GameOver.h"
#include "core/FadeInOut.h"
#include "core/Random.h"
#include "core/StateSink.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Efect0.h"
#include "effects/Efect1.h"
#include "effects/Efect2.h"
#include "platform/Geometry.h"
#include "platform/Graphics.h"
#include "text/ControlMessage2.h"

namespace {

constexpr float kGameOverPriority = 1.0f;
constexpr int32_t kStoryPhase = 4;

using Row = EndingScene::Row;
// endFrame is an absolute value of sceneFrame, because only the first row zeroes it. For example,
// the second scene ends at 7280, counting on from the first scene's 5900. waitLimit is the length
// of the black pause in frames, and fadeInStep is the fade speed passed to the next scene.
constexpr Row kRows[] = {
    {.scene = EndingScene::kEd1,
     .startSpeed = 2.5f,
     .startStageId = EndingScene::kStoryScene,
     .zeroesClock = true,
     .hasStartBlock = false,
     .endFrame = 5900,
     .marksClosing = false,
     .clearsScreen = true,
     .waitLimit = 30,
     .fadeInStep = 4,
     .next = EndingScene::kEd2},
    {.scene = EndingScene::kEd2,
     .startSpeed = 1.5f,
     .startStageId = EndingScene::kStoryScene,
     .zeroesClock = false,
     .hasStartBlock = true,
     .endFrame = 7280,
     .marksClosing = false,
     .clearsScreen = true,
     .waitLimit = 340,
     .fadeInStep = 4,
     .next = EndingScene::kEd3},
    {.scene = EndingScene::kEd3,
     .startSpeed = 0.25f,
     .startStageId = EndingScene::kStoryScene,
     .zeroesClock = false,
     .hasStartBlock = true,
     .endFrame = 13100,
     .marksClosing = true,
     .clearsScreen = true,
     .waitLimit = 30,
     .fadeInStep = 4,
     .next = EndingScene::kEd4},
    {.scene = EndingScene::kEd4,
     .startSpeed = 0.2f,
     .startStageId = EndingScene::kStoryScene,
     .zeroesClock = false,
     .hasStartBlock = false,
     .endFrame = 15500,
     .marksClosing = false,
     .clearsScreen = true,
     .waitLimit = 100,
     .fadeInStep = 2,
     .next = EndingScene::kEd6},
    {.scene = EndingScene::kEd6,
     .startSpeed = 0.0f,
     .startStageId = EndingScene::kAfterEnding,
     .zeroesClock = false,
     .hasStartBlock = true,
     .endFrame = 18700,
     .marksClosing = true,
     .clearsScreen = false,
     .waitLimit = 30,
     .fadeInStep = 0,
     .next = EndingScene::kGameOverNext},
};

// Writes each message to stderr at most once per flag during the run.
void LogOnce(bool& said, const char* what) {
    if (!said) {
        said = true;
        std::fprintf(stderr, "ending: %s\n", what);
    }
}

bool saidNoFade = false;
bool saidNoScene = false;

// Returns null, after one logged message, when no fade task exists; StepClosing then treats the
// screen as already black.
FadeInOut* Fade() {
    TaskEx* t = FindTaskByGroup(TaskGroup::FadeInOut, 0);
    if (t == nullptr) {
        LogOnce(saidNoFade, "no fade task at a scene change; the scenes go on without the fade");
    }
    return static_cast<FadeInOut*>(t);
}

ControlMessage2* TextLines() {
    return static_cast<ControlMessage2*>(FindTaskByGroup(TaskGroup::ControlMessage2, 0));
}

} // namespace

// A linear search by scene kind. A kind missing from the table gives null, which makes Update do
// nothing and Start fall back to speed 0 and kStoryScene.
const EndingScene::Row* EndingScene::RowOf(int32_t scene) {
    for (const Row& row : kRows) {
        if (row.scene == scene) {
            return &row;
        }
    }
    return nullptr;
}

EndingScene::EndingScene(int32_t sceneKind) {
    groupId = TaskGroup::Ending;
    kind = sceneKind;
    state = kWaiting;
    screenX = 512.0f;
    // This point is the pivot that SetSceneTransform rotates about.
    screenY = 240.0f;
    alpha = 255;
    counter = 0;
    counter2 = 0;
}

void EndingScene::Start() {
    const Row* row = RowOf(kind);
    viewAngle = 0.0f;
    state = kStarted;
    titlePhase = 1;
    gamePhase = kStoryPhase;
    sideSpeed = -256.0f;
    forwardSpeed = row != nullptr ? row->startSpeed : 0.0f;
    stageId = row != nullptr ? row->startStageId : kStoryScene;
    // Only a row with zeroesClock resets the shared frame counter, so the later scenes' frame
    // numbers run on from the earlier ones.
    if (row != nullptr && row->zeroesClock) {
        sceneFrame = 0;
    }
}

void EndingScene::Update() {
    if (state == kWaiting) {
        return;
    }
    const Row* row = RowOf(kind);
    if (row == nullptr) {
        return;
    }
    // Rows without a start block never leave kStarted, so scripts that test for kRunning do
    // nothing in those scenes.
    if (state == kStarted && row->hasStartBlock) {
        StartBlock();
        state = kRunning;
    }
    Script();
    if (sceneFrame == row->endFrame) {
        gamePhase = kPhaseFadeOut;
        if (row->marksClosing) {
            state = kClosing;
        }
    }
    // StepClosing returns false only after HandOver has handed the ending on and deleted this
    // task. In that case Motion and the frame count are skipped; during the other phases both go
    // on, so the scene keeps moving while it fades.
    if (gamePhase >= kPhaseFadeOut && gamePhase <= kPhaseFadeIn && !StepClosing(*row)) {
        return;
    }
    Motion();
    ++sceneFrame;
}

void EndingScene::Draw(platform::Sprite* sprite) {
    if (state == kWaiting) {
        return;
    }
    DrawScene(sprite);
}

bool EndingScene::StepClosing(const Row& row) {
    switch (gamePhase) {
    case kPhaseFadeOut: {
        // Without a fade the scenes go on as if it had answered black, as the stages do.
        FadeInOut* fade = Fade();
        // A clear fade is restarted towards black and checked again next frame. While it is still
        // fading, neither branch runs, and this phase waits.
        if (fade != nullptr && fade->state == FadeInOut::kClear) {
            fade->Restart(FadeInOut::kFadingOut, FadeInOut::kDefaultStep);
        } else if (fade == nullptr || fade->state == FadeInOut::kBlack) {
            OnBlack();
            gamePhase = kPhaseBlack;
        }
        return true;
    }
    case kPhaseBlack:
        // Only rows that clear the screen remove object, clock and explosion tasks and empty pools
        // 1 and 2; pool 0 is never reset here. The last scene's row keeps everything.
        if (row.clearsScreen) {
            KillTasksOfGroup(this, TaskGroup::Object);
            KillTasksOfGroup(this, TaskGroup::TimeCount);
            KillTasksOfGroup(this, TaskGroup::Explosion);
        }
        gamePhase = kPhaseWait;
        counter = 0;
        if (row.clearsScreen) {
            if (auto* pool = static_cast<Efect1*>(FindTaskByGroup(TaskGroup::Efect1, 0))) {
                pool->ResetPool();
            }
            if (auto* pool = static_cast<Efect2*>(FindTaskByGroup(TaskGroup::Efect2, 0))) {
                pool->ResetPool();
            }
        }
        return true;
    case kPhaseWait:
        counter += 1;
        // The counter starts at 0 in the black phase, so a limit of 30 ends the wait on its 31st
        // frame. The game over follows at once; any other hand-over waits one more frame in
        // kPhaseFadeIn.
        if (counter > row.waitLimit) {
            counter = 0;
            gamePhase = kPhaseFadeIn;
            if (row.next == kGameOverNext) {
                HandOver(row);
                return false;
            }
        }
        return true;
    case kPhaseFadeIn:
        HandOver(row);
        return false;
    default:
        return true;
    }
}

// The next scene is found among the existing Ending tasks by kind, so every later scene has to
// exist already as a waiting task. The fade is restarted to fade in with the row's step before the
// next scene starts.
void EndingScene::HandOver(const Row& row) {
    if (row.next != kGameOverNext) {
        if (FadeInOut* fade = Fade()) {
            fade->Restart(FadeInOut::kFadingIn, row.fadeInStep);
        }
        EndingScene* next = nullptr;
        const int32_t scenes = CountTasksOfGroup(TaskGroup::Ending);
        for (int32_t n = 0; n < scenes && next == nullptr; ++n) {
            TaskEx* t = FindTaskByGroup(TaskGroup::Ending, n);
            if (t != nullptr && t != this && t->kind == row.next) {
                next = static_cast<EndingScene*>(t);
            }
        }
        if (next != nullptr) {
            next->Start();
            DeleteTask(this);
            return;
        }
        // A scene that could not be made: the ending ends here rather than on a dead screen.
        LogOnce(saidNoScene, "the next ending scene is missing; the game over follows at once");
        stageId = kAfterEnding;
    }
    // This is reached after the last scene, or when the next scene was not found; in that case
    // stageId has just been set to kAfterEnding.
    CreateTask<GameOver>(kGameOverPriority);
    DeleteTask(this);
}

void EndingScene::Log(const char* text) {
    if (ControlMessage2* lines = TextLines()) {
        // Log lines start at x 32, y 192, with -1 as the centre argument. Caption and Text pass
        // their own centre value. All three last 300 frames unless Text is given another length.
        lines->AddTextLine(ControlMessage2::kLog, text, -1, 32.0f, 192.0f, 0.75f, 0.75f, 0.0f, 1.0f, 300);
    }
}

void EndingScene::Caption(const char* text, float y) {
    if (ControlMessage2* lines = TextLines()) {
        lines->AddTextLine(ControlMessage2::kCaption, text, 1, 512.0f, y, 0.75f, 0.75f, 0.0f, 1.0f, 300);
    }
}

void EndingScene::Text(const char* text, int32_t centre, float x, float y, float scale, int32_t frames) {
    if (ControlMessage2* lines = TextLines()) {
        lines->AddTextLine(ControlMessage2::kCaption, text, centre, x, y, scale, scale, 0.0f, 1.0f, frames);
    }
}

int32_t EndingScene::Pick(int32_t n) {
    // n must be non-zero. Each call advances the shared random sequence, so the order of Pick
    // calls in the scenes fixes every outcome.
    return GameRand() % n;
}

Efect0* EndingScene::Pool0() {
    // Each pool helper returns the first task of its group, or null when there is none; every
    // caller checks for null.
    return static_cast<Efect0*>(FindTaskByGroup(TaskGroup::Efect0, 0));
}

Efect1* EndingScene::Pool1() {
    return static_cast<Efect1*>(FindTaskByGroup(TaskGroup::Efect1, 0));
}

Efect2* EndingScene::Pool2() {
    return static_cast<Efect2*>(FindTaskByGroup(TaskGroup::Efect2, 0));
}

void EndingScene::SetIdentity(platform::Sprite* sprite) {
    if (sprite != nullptr) {
        sprite->SetTransform(platform::Matrix2D::Identity());
    }
}

void EndingScene::DrawTile(platform::Sprite* sprite, const Tile& t) {
    // Counted before the null check, so drawCount includes tiles that were not drawn.
    ++drawCount;
    if (sprite == nullptr) {
        return;
    }
    // The source rectangle is cut from the texture at left and top, with width and height
    // truncated to whole pixels.
    const platform::RectI src{static_cast<int32_t>(t.left), static_cast<int32_t>(t.top),
                              static_cast<int32_t>(t.left + t.width), static_cast<int32_t>(t.top + t.height)};
    const platform::Vec3 point{t.pointX, t.pointY, 0.0f};
    if (!t.turned) {
        const platform::Vec3 at{t.x, t.y, 0.0f};
        sprite->Draw(textureSlots[t.slot], &src, &point, &at, t.colour);
        return;
    }
    // A zero scale is skipped, because the position below is divided by it.
    if (t.scaleX == 0.0f || t.scaleY == 0.0f) {
        return;
    }
    const platform::Vec2 scaling{t.scaleX, t.scaleY};
    const platform::Vec2 pivot{t.x, t.y};
    sprite->SetTransform(
        platform::MatrixTransformation2D(nullptr, 0.0f, &scaling, &pivot, t.rotation, nullptr));
    // The matrix scales about the origin and then turns about (x, y). Dividing the position by the
    // scale brings it back to (x, y); for example, 256 scaled by 2 lands at 512. The transform
    // stays set after the draw.
    const platform::Vec3 at{t.x / t.scaleX, t.y / t.scaleY, 0.0f};
    sprite->Draw(textureSlots[t.slot], &src, &point, &at, t.colour);
}
