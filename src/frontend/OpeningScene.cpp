/*
 * Shared base of the opening scenes. Each scene waits as a task in the Title group until it is
 * started. From then on every Update checks the skip input, runs the scene's Script and, at its
 * row's lastFrame, fades out. After the fade it either hands over to the next scene or leaves for
 * the title. The hand-over kills the row's task groups, starts the next waiting scene, resets the
 * tasks the row names and deletes this one. The chain runs Op1, Op2, Op3, Op7, Op6, Op5, Op4, then
 * the title.
 */
#include "OpeningScene.h"

#include "Title.h"
#include "core/FadeInOut.h"
#include "core/InputDevices.h"
#include "core/StateSink.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Efect4.h"
#include "platform/Geometry.h"
#include "platform/Graphics.h"
#include "text/ControlMessage.h"

namespace {

constexpr float kTitlePriority = 0.9f;
constexpr int32_t kButtonCount = 20; // ten keys of the key map, ten controller buttons
constexpr int32_t kShipHidden = 45;

// Deleted when a scene leaves for the title (the waiting scenes and the music stay).
constexpr int32_t kToTitle[] = {0, 18, 14, 9, 3, 4, 6, 2, 44, 19, 20, 21, 22, 23, 12, 42, 33, 37};
// Group lists for the rows' groups field; kAtTheEnd is kToTitle without its last group, 37.
constexpr int32_t kAfterBattle[] = {18, 14, 9, 3, 4, 6, 2, 44, 42};
constexpr int32_t kAfterRecords[] = {9, 44, 37, 18};
constexpr int32_t kAfterScene[] = {9, 44, 18};
constexpr int32_t kAtTheEnd[] = {0, 18, 14, 9, 3, 4, 6, 2, 44, 19, 20, 21, 22, 23, 12, 42, 33};

template <int N> constexpr int32_t Count(const int32_t (&)[N]) {
    return N;
}

using Row = OpeningScene::HandOver;
// One row per scene kind, found by HandOverOf. lastFrame repeats kLastFrame of Op4 to Op7, but
// Update reads only this table, so the two must change together. titleAtProgress -1 never leaves
// for the title. The values 0 and 1 leave when storyProgress equals them, so Op3 ends the chain at
// progress 0 and Op7 ends it at progress 1.
constexpr Row kRows[] = {
    {.scene = OpeningScene::kOp1,
     .lastFrame = 950,
     .next = OpeningScene::kOp2,
     .titleAtProgress = -1,
     .nextSpeed = 0.2f,
     .keepsCamera = true,
     .groups = nullptr,
     .groupCount = 0,
     .resetsMessageWindow = false,
     .resetsEffects = false,
     .hidesShip = false,
     .fadesIn = true},
    {.scene = OpeningScene::kOp2,
     .lastFrame = 400,
     .next = OpeningScene::kOp3,
     .titleAtProgress = -1,
     .nextSpeed = 2.0f,
     .keepsCamera = false,
     .groups = nullptr,
     .groupCount = 0,
     .resetsMessageWindow = false,
     .resetsEffects = true,
     .hidesShip = false,
     .fadesIn = true},
    {.scene = OpeningScene::kOp3,
     .lastFrame = 1000,
     .next = OpeningScene::kOp7,
     .titleAtProgress = 0,
     .nextSpeed = 0.5f,
     .keepsCamera = false,
     .groups = kAfterBattle,
     .groupCount = Count(kAfterBattle),
     .resetsMessageWindow = true,
     .resetsEffects = true,
     .hidesShip = true,
     .fadesIn = true},
    {.scene = OpeningScene::kOp7,
     .lastFrame = 700,
     .next = OpeningScene::kOp6,
     .titleAtProgress = 1,
     .nextSpeed = 0.25f,
     .keepsCamera = false,
     .groups = kAfterRecords,
     .groupCount = Count(kAfterRecords),
     .resetsMessageWindow = true,
     .resetsEffects = true,
     .hidesShip = false,
     .fadesIn = true},
    {.scene = OpeningScene::kOp6,
     .lastFrame = 1000,
     .next = OpeningScene::kOp5,
     .titleAtProgress = -1,
     .nextSpeed = 0.25f,
     .keepsCamera = false,
     .groups = kAfterScene,
     .groupCount = Count(kAfterScene),
     .resetsMessageWindow = true,
     .resetsEffects = true,
     .hidesShip = false,
     .fadesIn = true},
    {.scene = OpeningScene::kOp5,
     .lastFrame = 1050,
     .next = OpeningScene::kOp4,
     .titleAtProgress = -1,
     .nextSpeed = 2.0f,
     .keepsCamera = false,
     .groups = kAfterScene,
     .groupCount = Count(kAfterScene),
     .resetsMessageWindow = true,
     .resetsEffects = true,
     .hidesShip = false,
     .fadesIn = true},
    {.scene = OpeningScene::kOp4,
     .lastFrame = 1000,
     .next = OpeningScene::kTitleNext,
     .titleAtProgress = -1,
     .nextSpeed = 0.0f,
     .keepsCamera = false,
     .groups = kAtTheEnd,
     .groupCount = Count(kAtTheEnd),
     .resetsMessageWindow = false,
     .resetsEffects = false,
     .hidesShip = false,
     .fadesIn = false},
};

} // namespace

// A linear search. A kind with no row gives nullptr, and Update then only counts frames and never
// ends the scene.
const OpeningScene::HandOver* OpeningScene::HandOverOf(int32_t scene) {
    for (const Row& row : kRows) {
        if (row.scene == scene) {
            return &row;
        }
    }
    return nullptr;
}

OpeningScene::OpeningScene() {
    groupId = TaskGroup::Title;
    scrollA = scrollB = 0.0f;
    scaleX = scaleY = 1.0f;
    grey = 255;
    // Because skipLatch starts at 1, a button already held when the scene starts does not skip it
    // until the button has been released once.
    skipLatch = 1;
    state = kWaiting;
    frame = 0;
}

void OpeningScene::SetSceneGlobals(float scrollSpeed, bool setsCamera) {
    titlePhase = 1;
    stageId = 9999;
    gamePhase = kPhaseRunning;
    sceneFrame = 0;
    sideSpeed = 0.0f;
    forwardSpeed = scrollSpeed;
    if (setsCamera) {
        cameraX = 400.0f;
        cameraY = 400.0f;
    }
}

// Starts a waiting scene. Unlike SetSceneGlobals, it also sets state to kRunning and always puts
// the camera at 400, 400.
void OpeningScene::Start(float scrollSpeed) {
    forwardSpeed = scrollSpeed;
    state = kRunning;
    gamePhase = kPhaseRunning;
    sideSpeed = 0.0f;
    sceneFrame = 0;
    cameraX = 400.0f;
    cameraY = 400.0f;
}

ControlMessage* OpeningScene::MessageWindow() {
    return static_cast<ControlMessage*>(FindTaskByGroup(TaskGroup::ControlMessage, 0));
}

Efect4* OpeningScene::EffectPool() {
    return static_cast<Efect4*>(FindTaskByGroup(TaskGroup::Efect4, 0));
}

void OpeningScene::AddBars() {
    if (Efect4* pool = EffectPool()) {
        pool->AddEntry(9998, 512.0f, 80.0f, 1.0f, 0.0f, -1);
        pool->AddEntry(9998, 512.0f, 688.0f, 1.0f, 0.0f, -1);
    }
}

void OpeningScene::Update() {
    if (state == kWaiting) {
        return;
    }
    // The skip rule runs before Script and the end-of-scene steps, so a press also works during
    // the fade. When it returns true this task may already be deleted, so nothing else may run.
    if (ApplySkipRule()) {
        return;
    }
    Script();
    const HandOver* row = HandOverOf(kind);
    if (row == nullptr) {
        ++sceneFrame;
        return;
    }
    // Only this exact frame starts the fade. sceneFrame keeps counting while the fade runs, so
    // Script still runs past lastFrame.
    if (sceneFrame == row->lastFrame) {
        gamePhase = kPhaseFadeOut;
    }
    if (gamePhase >= kPhaseFadeOut && gamePhase <= kPhaseLeft) {
        // false means this task has been deleted or handed over, or is still waiting for a fade
        // task, so sceneFrame must not advance.
        if (!StepEndOfScene(*row)) {
            return;
        }
    }
    ++sceneFrame;
}

void OpeningScene::Draw(platform::Sprite* sprite) {
    if (state == kWaiting) {
        return;
    }
    DrawScene(sprite);
}

bool OpeningScene::ApplySkipRule() {
    PollInput();
    bool pressed = false;
    if (inputDevices != nullptr) {
        const InputEntry& e = inputDevices->entries[0];
        // Any of the 20 buttons of entry 0 counts as a press; with no inputDevices, nothing is
        // pressed.
        for (int32_t b = 0; b < kButtonCount; ++b) {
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
    // Other tasks are killed first, then a Title task is created with Title::kIntro and this task
    // is deleted; the caller must return at once.
    KillOtherTasks(this);
    CreateTask<Title>(kTitlePriority, Title::kIntro);
    DeleteTask(this);
    return true;
}

bool OpeningScene::StepEndOfScene(const HandOver& row) {
    // A missing fade task stops sceneFrame from advancing. A clear fade is started fading out, and
    // the phase moves on only once the fade reports black. Both of those waits return true, so
    // frames keep counting.
    if (gamePhase == kPhaseFadeOut) {
        auto* fade = static_cast<FadeInOut*>(FindTaskByGroup(TaskGroup::FadeInOut, 0));
        if (fade == nullptr) {
            return false; // waits for a fade; the skip rule still works
        }
        if (fade->state == FadeInOut::kClear) {
            fade->Restart(FadeInOut::kFadingOut, FadeInOut::kDefaultStep);
            return true;
        }
        if (fade->state != FadeInOut::kBlack) {
            return true;
        }
        // -1 never matches storyProgress. From black, the phase falls straight into the hand-over
        // or leave step below within the same call.
        const bool toTitle = row.titleAtProgress >= 0 && storyProgress == row.titleAtProgress;
        gamePhase = toTitle ? kPhaseLeave : kPhaseHandOver;
    }
    if (gamePhase == kPhaseHandOver) {
        auto* fade = static_cast<FadeInOut*>(FindTaskByGroup(TaskGroup::FadeInOut, 0));
        if (fade == nullptr) {
            return false;
        }
        // Fading in is requested before the next scene starts; a row with fadesIn false leaves the
        // fade black.
        if (row.fadesIn) {
            fade->Restart(FadeInOut::kFadingIn, FadeInOut::kDefaultStep);
        }
        if (row.next == kTitleNext) {
            // The last scene: the screen stays black for the title.
            for (int32_t i = 0; i < row.groupCount; ++i) {
                KillTasksOfGroup(this, row.groups[i]);
            }
            gamePhase = kPhaseLeave;
            CreateTask<Title>(kTitlePriority, Title::kIntro);
            DeleteTask(this);
            return false;
        }
        // HandOverToNext starts the next scene with sceneFrame 0 and deletes this task, so Update
        // must not advance sceneFrame afterwards.
        HandOverToNext(row);
        return false;
    }
    if (gamePhase == kPhaseLeave) {
        LeaveForTitle(kToTitle, Count(kToTitle));
        return false;
    }
    return true;
}

void OpeningScene::HandOverToNext(const HandOver& row) {
    // The next scene must already exist as a task in the Title group. It is found by kind,
    // skipping this task; if none matches, no scene is started but this task is still deleted.
    for (int32_t i = 0; i < row.groupCount; ++i) {
        KillTasksOfGroup(this, row.groups[i]);
    }
    BeforeHandOver();
    OpeningScene* next = nullptr;
    const int32_t scenes = CountTasksOfGroup(TaskGroup::Title);
    for (int32_t i = 0; i < scenes && next == nullptr; ++i) {
        TaskEx* t = FindTaskByGroup(TaskGroup::Title, i);
        if (t != nullptr && t != this && t->kind == row.next) {
            next = static_cast<OpeningScene*>(t);
        }
    }
    if (next != nullptr) {
        // Only the Op1 row keeps the camera. The next scene is set running without Start, so
        // cameraX and cameraY stay as they are, while speed, phase and sceneFrame are set
        // directly.
        if (row.keepsCamera) {
            forwardSpeed = row.nextSpeed;
            next->state = kRunning;
            gamePhase = kPhaseRunning;
            sideSpeed = 0.0f;
            sceneFrame = 0;
        } else {
            next->Start(row.nextSpeed);
        }
    }
    if (row.resetsMessageWindow) {
        if (ControlMessage* window = MessageWindow()) {
            window->kind = 2;
            window->slideMode = 9999;
            window->slideOffset = 0.0f;
        }
    }
    if (row.resetsEffects) {
        if (Efect4* pool = EffectPool()) {
            pool->ResetPool();
        }
    }
    // kShipHidden is written into the state of the first Player-group task; only the Op3 row asks
    // for this.
    if (row.hidesShip) {
        if (TaskEx* ship = FindTaskByGroup(TaskGroup::Player, 0)) {
            ship->state = kShipHidden;
        }
    }
    DeleteTask(this);
}

void OpeningScene::LeaveForTitle(const int32_t* groups, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        KillTasksOfGroup(this, groups[i]);
    }
    gamePhase = kPhaseLeft;
    CreateTask<Title>(kTitlePriority, Title::kIntro);
    DeleteTask(this);
}

void OpeningScene::DrawPicture(platform::Sprite* sprite, const Picture& p) {
    // drawCount counts every call, even when nothing is drawn because sprite is null or a scale is
    // zero.
    ++drawCount;
    if (sprite == nullptr) {
        return;
    }
    const platform::RectI src{p.left, p.top, p.right, p.bottom};
    const platform::Vec3 anchor{p.anchorX, p.anchorY, 0.0f};
    if (!p.transformed) {
        sprite->SetTransform(platform::Matrix2D::Identity());
        const platform::Vec3 at{p.x, p.y, 0.0f};
        sprite->Draw(textureSlots[p.slot], &src, &anchor, &at, p.colour);
        return;
    }
    // A zero scale draws nothing, and returning here also keeps the division below from dividing
    // by zero.
    if (p.scaleX == 0.0f || p.scaleY == 0.0f) {
        return;
    }
    const platform::Vec2 scaling{p.scaleX, p.scaleY};
    const platform::Vec2 pivot{p.pivotX, p.pivotY};
    sprite->SetTransform(
        platform::MatrixTransformation2D(nullptr, 0.0f, &scaling, &pivot, p.rotation, nullptr));
    // The transform scales the position too, so the position is divided by the scale first: at
    // scale 2, x 512 becomes 256 and is drawn back at 512.
    const platform::Vec3 at{p.x / p.scaleX, p.y / p.scaleY, 0.0f};
    sprite->Draw(textureSlots[p.slot], &src, &anchor, &at, p.colour);
    sprite->SetTransform(platform::Matrix2D::Identity());
}

void OpeningScene::DigestFields(StateSink& s) const {
    // The base fields go first, then these six fields under their names.
    TaskEx::DigestFields(s);
    s.Add("scrollA", scrollA);
    s.Add("scrollB", scrollB);
    s.Add("scaleX", scaleX);
    s.Add("scaleY", scaleY);
    s.Add("grey", grey);
    s.Add("skipLatch", skipLatch);
}
