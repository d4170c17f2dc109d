/*
 * Hands out the build and source folders fixed at compile time.
 */
#include "harness/TestPaths.h"

namespace test {

const char* BinaryDir() { return OSTREVANE_BINARY_DIR; }

const char* SourceDir() { return OSTREVANE_SOURCE_DIR; }

} // namespace test
