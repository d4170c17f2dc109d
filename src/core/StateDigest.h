#pragma once
// A digest of the game state: the globals a run changes and every live task with all of its own
// fields (each class hands them in through TaskEx::DigestFields), field by field. A replay played
// back must give the same digest as the run it recorded, frame by frame, in any game folder.
#include <cstdint>
#include <string>
#include <vector>

struct StateField {
    std::string name; // "runState", "task[3].Efect4.worldX[37]", ...
    uint64_t bits;    // the value's bits (floats by their representation)
};

// Every field that goes into the digest, in a fixed order (for naming the first difference).
std::vector<StateField> CollectState();
// A hash over the same values in that order (and each task's class); cheap enough to run every
// frame, but only callers that want it per frame should ask for it.
uint64_t StateDigest();
// The class of a live task, demangled ("EnemyL"), for the first-difference report and state lines.
class Task;
std::string TaskClassName(const Task* task);
// The name of the first field that differs between two collections, or "" when they agree.
std::string FirstDifference(const std::vector<StateField>& a, const std::vector<StateField>& b);
