#pragma once
// Helpers of the data tests: files as bytes, the data addend, temporary folders, the data tool.
#include <cstdint>
#include <string>
#include <vector>

std::vector<uint8_t> ReadFileBytes(const std::string& path);
bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);
// The stored bytes of an archive, map or message file back to what they hold, and the other way.
std::vector<uint8_t> AddDataAddend(std::vector<uint8_t> bytes);
std::vector<uint8_t> SubtractDataAddend(std::vector<uint8_t> bytes);
// A fresh folder under /tmp whose name starts with `prefix`.
std::string MakeTempDir(const std::string& prefix);
// Runs the data tool on `dir`; its exit status (-1 when the tool is not built).
int RunDataTool(const std::string& dir);
