/*
 * Plays the records scene. FirstFrame adds four pool entries and two date lines. Each Script call
 * then creates every record line whose frame has come, advances scrollA, shrinks the backdrop
 * scale and raises its alpha. Lines are message tasks of the kind that rolls up with the scroll,
 * so each one is placed where it would stand had it existed since frame 0. DrawScene draws a
 * single backdrop picture at the centre with the current scale and alpha.
 */
#include "Op7.h"

#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Efect4.h"
#include "text/message.h"

namespace {

constexpr float kRecordPriority = 0.8f;
constexpr int32_t kRecordLine = 13; // a line that rolls up with the scroll
constexpr int32_t kRecordLife = 4000;
constexpr float kLineScale = 0.75f;

// These are each record's top line before scrolling. The second record starts at 632, below the
// first record's last line at 248 + 260 = 508.
constexpr float kFirstX = 320.0f, kFirstBase = 248.0f;
constexpr float kSecondX = 128.0f, kSecondBase = 632.0f;

// The texts stand as typed, with the blanks that line up the columns and the blank after each
// battle line.
constexpr Op7::RecordLine kLines[] = {
    {30, kFirstX, kFirstBase, 0.0f, "NAME        : ROUDROCK SLAINE"},
    {42, kFirstX, kFirstBase, 20.0f, "AFFILISTION : NORTHERN DALE-ST403 ARMY"},
    {54, kFirstX, kFirstBase, 40.0f, "CLASS       : WIVERN-A2"},
    {66, kFirstX, kFirstBase, 60.0f, "SEX         : MALE"},
    {78, kFirstX, kFirstBase, 80.0f, "BLOOD       : O-RH+"},
    {90, kFirstX, kFirstBase, 100.0f, "BIRTHDATE   : ASD-2977 JAN.22"},
    {102, kFirstX, kFirstBase, 140.0f, "- MAIN MILITARY GAINS -"},
    {114, kFirstX, kFirstBase, 160.0f, "ASD-2998 NOV 057. BATTLE OF BELSHAZZAR   SCORE ER. "},
    {126, kFirstX, kFirstBase, 180.0f, "ASD-2997 FEB 012. BATTLE OF GALEON       SCORE 11. "},
    {138, kFirstX, kFirstBase, 200.0f, "ASD-2996 NOV 009. BATTLE OF ACTRESS      SCORE  7. "},
    {150, kFirstX, kFirstBase, 220.0f, "ASD-2996 MAY 011. BATTLE OF TANNHAUSER   SCORE  3. "},
    {162, kFirstX, kFirstBase, 240.0f, "ASD-2995 DEC 055. BATTLE OF DARSHAAN     SCORE  4. "},
    {174, kFirstX, kFirstBase, 260.0f, "ASD-2995 OCT 028. BATTLE OF SCHAKAL      SCORE  1. "},
    {286, kSecondX, kSecondBase, 0.0f, "NAME        : VUVER ZEVIVO"},
    {298, kSecondX, kSecondBase, 20.0f, "AFFILISTION : NORTHERN DALE-ST402 ARMY"},
    {310, kSecondX, kSecondBase, 40.0f, "CLASS       : WIZARD-01"},
    {322, kSecondX, kSecondBase, 60.0f, "SEX         : FEMALE"},
    {334, kSecondX, kSecondBase, 80.0f, "BLOOD       : AB-RH+"},
    {346, kSecondX, kSecondBase, 100.0f, "BIRTHDATE   : ASD-2978 AUG.44"},
    {358, kSecondX, kSecondBase, 140.0f, "- MAIN MILITARY GAINS -"},
    {382, kSecondX, kSecondBase, 160.0f, "ASD-2998 NOV 057. BATTLE OF BELSHAZZAR   SCORE ER. "},
    {394, kSecondX, kSecondBase, 180.0f, "ASD-2997 FEB 012. BATTLE OF GALEON       SCORE 21. "},
    {406, kSecondX, kSecondBase, 200.0f, "ASD-2997 JAN 004. BATTLE OF SINHALITE    SCORE 13. "},
    {418, kSecondX, kSecondBase, 220.0f, "ASD-2996 NOV 011. BATTLE OF REGINETTA    SCORE  6. "},
    {430, kSecondX, kSecondBase, 240.0f, "ASD-2996 JUL 073. BATTLE OF BEL CANTO    SCORE  2. "},
    {442, kSecondX, kSecondBase, 260.0f, "ASD-2996 MAY 003. BATTLE OF ALKAASED     SCORE  0. "},
    {454, kSecondX, kSecondBase, 280.0f, "ASD-2995 DEC 041. BATTLE OF GRAUSTARK    SCORE  1. "},
};

// All lines share kRecordPriority, kRecordLife and kLineScale; only the text, position and centre
// vary.
void RecordText(const char* text, float x, float y, int32_t centre) {
    CreateTask<message>(kRecordPriority, kRecordLife, text, kRecordLine, x, y, centre, kLineScale, 0.0f);
}

} // namespace

const Op7::RecordLine* Op7::Lines(int32_t& count) {
    // The count comes from the array size, so adding a row to kLines needs no other change.
    count = static_cast<int32_t>(sizeof(kLines) / sizeof(kLines[0]));
    return kLines;
}

Op7::Op7() {
    kind = kOp7;
    angle = 0.0f;
    // alpha starts at 0, so the backdrop stays invisible until Script raises it.
    alpha = 0;
    scrollA = 0.0f;
    scaleX = scaleY = 2.0f;
    grey = 255;
    SetSceneGlobals(0.02f, true);
}

void Op7::Script() {
    if (sceneFrame == 0) {
        FirstFrame();
    }
    for (const RecordLine& line : kLines) {
        if (line.frame == sceneFrame) {
            // Subtracting the scroll so far puts the line where it would be had it been made at
            // frame 0. With 0.5 from the Op3 row of kRows, scrollA is 15 at frame 30, so the first
            // line is made at y 248 - 15 + 0 = 233.
            RecordText(line.text, line.x, line.base - scrollA + line.offset, -1);
        }
    }
    // The scroll is advanced after this frame's lines are made, so a line made at frame n sees n
    // frames of scroll.
    scrollA += forwardSpeed;
    // From 2.0, the scale reaches about 1.3 after 700 frames.
    scaleX -= 0.001f;
    scaleY -= 0.001f;
    // One step every 4 frames, starting at frame 0: alpha is 1 after frame 0 and 64 after frame
    // 252, then it stays.
    if (alpha < 64 && sceneFrame % 4 == 0) {
        alpha += 1; // the backdrop fades in to a faint 64
    }
}

void Op7::FirstFrame() {
    AddBars();
    Efect4* pool = EffectPool();
    if (pool != nullptr) {
        // The entries come in two pairs, at x 192 and x 832. The second pair starts at y 736 and
        // 872, at or below the 768 px height, and comes into view as the scroll rises.
        pool->AddEntry(4000, 192.0f, 352.0f, 1.5f, 0.0f, -1);
        pool->AddEntry(3000, 192.0f, 488.0f, 2.0f, 0.0f, 14);
    }
    // The two date lines use centre 1 and stand at y 532 and 916, each below its pair of entries.
    RecordText("ASD-2998 DEC.02", 208.0f, 532.0f, 1);
    if (pool != nullptr) {
        pool->AddEntry(4001, 832.0f, 736.0f, 1.5f, 0.0f, -1);
        pool->AddEntry(3000, 832.0f, 872.0f, 2.0f, 0.0f, 15);
    }
    RecordText("ASD-2998 DEC.11", 848.0f, 916.0f, 1);
}

void Op7::DrawScene(platform::Sprite* sprite) {
    screenX = 512.0f;
    screenY = 384.0f;
    const uint32_t g = static_cast<uint32_t>(grey & 255);
    const uint32_t colour = static_cast<uint32_t>(alpha & 255) << 24 | g << 16 | g << 8 | g;
    DrawPicture(sprite, {.slot = 27,
                         .left = 0,
                         .top = 0,
                         .right = 512,
                         .bottom = 512,
                         .anchorX = 256.0f,
                         .anchorY = 256.0f,
                         .x = screenX,
                         .y = screenY,
                         .scaleX = scaleX,
                         .scaleY = scaleY,
                         .rotation = angle,
                         .pivotX = 256.0f,
                         .pivotY = 256.0f,
                         .transformed = true,
                         .colour = colour});
}
