#pragma once

// Where the build and the source tree are. Only TestPaths.cpp is compiled with the folders' names,
// so every other test object stays the same in any checkout and a compiler cache can share it.
namespace test {

const char* BinaryDir();
const char* SourceDir();

} // namespace test
