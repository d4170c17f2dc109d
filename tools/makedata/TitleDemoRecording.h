#pragma once
// The attract demo's replay file recorded by the game itself: a scripted pilot flies the title's
// stage-0 run in the finished game folder. When the game cannot run there, the hand-made recording
// written with the replay folder stays.
#include <string>

class DataWriter;

void RecordTitleDemo(DataWriter& out, const std::string& root);
