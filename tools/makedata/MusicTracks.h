#pragma once
// The music: every track the game opens, a few seconds of a synthesised loop each (bass, chords
// and a melody, every track in its own key and tempo), encoded as mono Ogg Vorbis.
#include <vector>

class DataWriter;

constexpr int kMusicSampleRate = 22050;

// The file names under DATA/music/.
const std::vector<const char*>& MusicTrackNames();
std::vector<float> SynthesiseTrack(int index);
void WriteMusic(DataWriter& out);
