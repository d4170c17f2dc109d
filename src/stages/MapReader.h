#pragma once
// The one reader of the map files: a header label up to the first ",", then W and H, then H rows
// of W numbers, every byte shifted by the data addend. Stages and the last ending scene read their
// maps through it, each with its own row stride and limits.
#include <cstdint>

struct MapLimits {
    int32_t stride;  // cells between the starts of two rows of `cells`
    int32_t maxW;    // widest map the cells hold
    int32_t maxH;    // tallest map the cells hold
    int32_t minSide; // smallest W or H taken (a stage refuses an empty map; a scene draws nothing)
};

// Fills `cells` row by row and sets w and h. A file that cannot be read, whose W or H lies outside
// the limits, that holds a number of more than ten digits or that ends before its W x H numbers is
// refused whole: nothing is written, the load-failure box is shown, runState turns fatal and the
// answer is false. Null `cells` is refused the same way.
bool ReadMapFile(const char* path, const MapLimits& limits, int32_t* cells, int32_t& w, int32_t& h);
