#pragma once
// The index of one entry of an enemy pool. Constructed only explicitly, so that a call with its
// (index, damage) or (code, index) arguments swapped does not compile.
#include <cstdint>
#include <type_traits>

struct EntryIndex {
    constexpr explicit EntryIndex(int32_t v) : value(v) {}
    int32_t value;
};

static_assert(!std::is_convertible_v<int32_t, EntryIndex>, "a plain number is not an entry index");
static_assert(!std::is_convertible_v<float, EntryIndex>, "a plain number is not an entry index");
