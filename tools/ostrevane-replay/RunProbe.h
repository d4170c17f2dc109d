#pragma once
// What the replay tool reads of a running game: the state line, and where a playback stands.
#include <cstdint>
#include <string>

namespace replay_tool {

// "state frame=F phase=P stage=S targets=D/N score=S ships=K NAME=COUNT ...": one NAME=COUNT per
// task class with live tasks (the number of tasks) and per pool with entries in use (the number of
// entries), by name.
std::string StateLine(int64_t frame);
// True when the next frame of a playback reads the end word, so that frame ends the playback.
bool PlaybackEndsNextFrame();
// True when a playback has read the last frame index without finding the end word there: every
// later frame would read that same word, for ever.
bool PlaybackAtCap();
// The run's key recorder still exists.
bool RecorderAlive();

} // namespace replay_tool
