#pragma once
// The message file: numbered messages, each after a "-E" marker, lines ended by "+E", the message
// by "@E". Placeholder texts that say which message the game opened, stored scrambled.
#include <cstdint>
#include <vector>

class DataWriter;

constexpr int kMessageCount = 32;

// The unscrambled text of the whole file.
std::vector<uint8_t> MessageFileText();
void WriteMessageFile(DataWriter& out);
