#pragma once
// A boss fight flown by test code alone, so that no replay has to carry it: the stage is started as
// the stage select starts it (with the wall clock fixed, so the run draws the same seed each time),
// its targets are counted as done (a stage that holds its boss in a later section of its own is
// taken there by its own section change instead, and the ship flown onto the section's trigger),
// and once the boss is placed a key script steers the ship (it
// follows the core and now and then turns away; it never fires) while a fixed damage script hits
// the core and the parts at fixed frames, until the boss is destroyed and the result board has been
// shown. The ship cannot be hurt.
//
// The fight is written down as event lines, each a fact that a change to the boss's behaviour
// would move: the frames at which the fight's phase changes (as the script's probe reads it), the
// frames at which each boss object starts to burn and is gone, the frames of the game's phase
// changes (the board among them), and the bullets each boss object put into the bullet pool; and
// as the state's trace (harness/KeptTrace.h): a checkpoint every 100 frames and at the fight's last
// frame, so that a fight that parts from a kept one names the frame and the fields that differ.
// Frames count from the frame the boss was placed (frame 0).
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "harness/KeptTrace.h"

class Boss;

namespace bossfight {

// Held keys of the key script.
// kFollow: the ship turns toward the core and closes in to a standoff, whichever keys that takes;
// with kClose beside it, the ship closes right in, with no standoff.
inline constexpr uint32_t kLeft = 1, kRight = 2, kUp = 4, kDown = 8, kFollow = 16, kClose = 32;

// From fight frame `from` on, these keys are held (until the next row); the rows repeat every
// `keyCycle` frames of the script.
struct Steer {
    int from;
    uint32_t keys;
};

// What a blow of the damage script hits.
enum class Target {
    Kind,      // every boss object of `kind` open to damage (not immune, not burning, in play or flashing)
    Rider,     // one rider of the stage-4 fortress (none left: one of its thrusters), destroyed by its pool
    Escort,    // one arm escort of the stage-12 boss, shot down in view by the parts pool
    SmallPool, // one entry of `kind` in the small-enemy pool, destroyed by the pool
    BossClock, // the boss clock (bossFrame) set to `amount`: a long fight's late patterns, sooner
};

// At fight frames from, from + every, ... up to `to`, `amount` on the target (the player's damage,
// at most 8 a hit).
struct Blow {
    int from, to, every;
    Target target;
    int32_t kind;
    float amount;
};

struct FightScript {
    const char* boss; // the class, which names the test and the kept file: "Boss6"
    int32_t stage;
    int32_t coreKind;
    // The fight's phase as the class keeps it, read off the core each frame; a line whenever it
    // changes.
    std::string (*phase)(const Boss& core);
    std::vector<Steer> keys;
    int keyCycle;
    std::vector<Blow> blows;
    int fightFrames; // the longest the fight may take to reach its board
    // A stage that brings its boss only in a section of its own, by a trigger there: that section
    // (-1: the boss comes in the stage's first section, asked for by the count of targets or, late,
    // by the test).
    int32_t bossSection = -1;
};

void PrintTo(const FightScript& s, std::ostream* os);

struct Flight {
    // A run that never reaches its boss or its board ends early and says so in its last line.
    std::vector<std::string> events;
    KeptTrace trace; // recorded only when the flight is not checked against a kept one
};

// Flies one fight in a game of its own. With `check`, the flight is followed against a kept
// fight's trace frame by frame (and ended with the flight's last frame).
Flight FlyFight(const FightScript& script, KeptTraceCheck* check = nullptr);

// The first event line at which a kept fight and a flown one part ("" when they agree): its number
// and both texts.
std::string FirstDifference(const std::vector<std::string>& kept, const std::vector<std::string>& flown);

} // namespace bossfight
