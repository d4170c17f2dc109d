#pragma once
// The save file "Sdata.dat": settings, key map, play time and records, 700 little-endian 32-bit
// words guarded by a check word.
#include <array>
#include <cstdint>

constexpr int kSaveWords = 700;
using SaveWords = std::array<uint32_t, kSaveWords>;

// Reads the file at start-up: missing gives the defaults quietly; a file whose check word disagrees
// (or that is too short to hold all 700 words) gives the defaults after a message.
void LoadSdata();
// Writes the file at exit, through a temporary file renamed over the old one, so a failed write
// never leaves a torn save behind.
void SaveSdata();

// The check word over the covered words: item points EASY, play seconds, cleared count HARD,
// score total NORMAL and the three record tables.
uint32_t SaveCheckWord(const SaveWords& words);
