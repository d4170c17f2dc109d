// The staff roll of the first ending scene: 74 lines that the text-line pool keeps hidden until
// their start frames, which fall into the later scenes. The names are the credits of this game.
#include "Ed1.h"

namespace {

// Two text scales: section headings and name lines use kTitle, role captions the smaller kRole.
// Inside a section each role line comes 230 frames after the one before (8530, 8760, 8990), its
// name line follows 45 frames later (8530 then 8575), and a section heading leads its first role
// by 100 frames (8430 then 8530).
constexpr float kTitle = 0.75f, kRole = 0.55f;
// Both strings are shared by many lines, so those entries hold the same pointer rather than copies
// of the text.
constexpr const char* kTeam = "THE OSTREVANE TEAM";
constexpr const char* kData = "GENERATED IN CODE BY MAKEDATA";

// The table fills all kRollLines entries, so no entry is left value-initialised with a null text.
// Start frames rise strictly from top to bottom, so a reader walking the array in order sees the
// lines in the order they appear.
constexpr Ed1::RollLine kRoll[Ed1::kRollLines] = {
    {8200, "OSTREVANE ver1.0", kTitle},
    {8245, "STAFF", kTitle},
    {8430, "- DESIGN SECTION -", kTitle},
    {8530, "CHARACTER DESIGN", kRole},
    {8575, kTeam, kTitle},
    {8760, "MECHANICAL DESIGN", kRole},
    {8805, kTeam, kTitle},
    {8990, "BACKGROUND DESIGNER", kRole},
    {9035, kTeam, kTitle},
    {9220, "MAP DESIGN", kRole},
    {9265, kTeam, kTitle},
    {9450, "FIELD DESIGN", kRole},
    {9495, kTeam, kTitle},
    {9680, "ADDITIONAL CHARACTER DESIGNER", kRole},
    {9725, kTeam, kTitle},
    {9910, "OTHER ALL DESIGN", kRole},
    {9955, kTeam, kTitle},
    {10150, "- GRAPHIC SECTION -", kTitle},
    {10250, "CHARACTER GRAPHICS", kRole},
    {10295, kData, kTitle},
    {10480, "MECHANICAL GRAPHICS", kRole},
    {10525, kData, kTitle},
    {10710, "BACKGROUND GRAPHICS", kRole},
    {10755, kData, kTitle},
    {10940, "MAP GRAPHICS", kRole},
    {10985, kData, kTitle},
    {11170, "IMAGE ILLUSTRATION", kRole},
    {11215, kData, kTitle},
    {11400, "CHARACTER ANIMATION", kRole},
    {11445, kData, kTitle},
    {11630, "MECHANICAL ANIMATION", kRole},
    {11675, kData, kTitle},
    {11860, "BACKGROUND ANIMATION", kRole},
    {11905, kData, kTitle},
    {12100, "- PROGRAM SECTION -", kTitle},
    {12200, "MAIN PROGRAM", kRole},
    {12245, kTeam, kTitle},
    {12430, "SUB PROGRAM", kRole},
    {12475, kTeam, kTitle},
    {12660, "OPENING PROGRAM", kRole},
    {12705, kTeam, kTitle},
    {12890, "MENU PROGRAM", kRole},
    {12935, kTeam, kTitle},
    {13120, "STAGE PROGRAM", kRole},
    {13165, kTeam, kTitle},
    {13350, "ENDING PROGRAM", kRole},
    {13395, kTeam, kTitle},
    {13580, "OTHER PROGRAM", kRole},
    {13625, kTeam, kTitle},
    {13820, "- MUSIC & SOUND EFECT SECTION -", kTitle},
    {13920, "MUSIC MATERIAL & SYNTHESISED SONGS", kRole},
    {13965, "TRACKS SYNTHESISED IN CODE", kTitle},
    {14010, "BY MAKEDATA", kTitle},
    {14055, "ENCODED WITH LIBVORBIS", kTitle},
    {14100, "PLAYED WITH SDL_MIXER", kTitle},
    {14145, kTeam, kTitle},
    {14235, "SOUND EFECT MATERIAL", kRole},
    {14280, "EFFECTS SYNTHESISED IN CODE", kTitle},
    {14325, kTeam, kTitle},
    {14415, "OGG VORBIS DYNAMIC LINK LIBRARY", kRole},
    {14460, "XIPH.ORG FOUNDATION", kTitle},
    {14655, "- OTHER SECTION -", kTitle},
    {14755, "SPECIAL THANKS", kRole},
    {14800, "SDL DEVELOPERS", kTitle},
    {14845, "LIBPNG AND ZLIB DEVELOPERS", kTitle},
    {14890, "AND YOU", kTitle},
    {14980, "GAME PLANNING", kRole},
    {15025, kTeam, kTitle},
    {15170, "GAME DIRECTOR", kRole},
    {15215, kTeam, kTitle},
    {15360, "GAME PRODUCER", kRole},
    {15405, kTeam, kTitle},
    {15590, "EXECTIVE PRODUCER", kRole},
    {15635, kTeam, kTitle},
};

} // namespace

// Gives the first of kRollLines entries. The array has static storage, so the pointer stays valid
// for the whole run; callers must not index past kRollLines.
const Ed1::RollLine* Ed1::Roll() {
    return kRoll;
}
