#pragma once
// The replay folder and the attract demo's recording "DATA/Replay/Titledata.dat": 60000 key words,
// 60000 analog x and 60000 analog y values (little-endian), with the run's trailer in the last 30
// key words. The stand-in demo is a two-minute stage-0 run of a pilot sweeping the field and firing.
#include <cstddef>
#include <cstdint>
#include <vector>

class DataWriter;

constexpr int kReplayValues = 60000;
constexpr size_t kReplayBytes = 3 * kReplayValues * 4;

std::vector<uint8_t> AttractDemoBytes();
void WriteReplayFolder(DataWriter& out);
