#pragma once
// One loader under the fuzzer: the entry point libFuzzer calls, and the plain driver calls for every
// file of a checked-in corpus in the normal test build.
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
