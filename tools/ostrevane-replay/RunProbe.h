#pragma once
// What the replay tool reads of a running game: the state line, and where a playback stands.
#include <cstdint>
#include <string>

namespace replay_tool {

// "state frame=F phase=P stage=S targets=D/N score=S ships=K NAME=COUNT ...": K the ships left in
// the run (the one in play included; the stage select's count before the run is built), then one
// NAME=COUNT per task class with live tasks (the number of tasks) and per pool with entries in use
// (the number of entries), by name.
std::string StateLine(int64_t frame);
// How the next frame of a playback ends it: not at all, at the file's end word, or by the run's
// stage committing its result before the file's end word comes (the playback ends there as at the
// end word).
enum class PlaybackEnd { None, EndWord, StageCommit };
PlaybackEnd PlaybackEndsNextFrame();
// The frame index a playback reads in its next frame.
int32_t NextIndex();
// True when a playback has read the last frame index without finding the end word there: every
// later frame would read that same word, for ever.
bool PlaybackAtCap();
// The run's key recorder still exists.
bool RecorderAlive();

} // namespace replay_tool
