#pragma once
// The message file: numbered messages, each after a "-E" marker, lines ended by "+E", the message
// by "@E". The briefings, reports and narration the stages and scenes open, stored scrambled.
#include <cstdint>
#include <vector>

class DataWriter;

constexpr int kMessageCount = 30;

// The unscrambled text of the whole file.
std::vector<uint8_t> MessageFileText();
void WriteMessageFile(DataWriter& out);
