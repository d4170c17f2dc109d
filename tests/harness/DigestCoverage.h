#pragma once
// Keeps the state digest complete as classes grow: a task class must hand every one of its own
// fields to the digest. Compares the bytes its DigestFields passes beyond its base's with the bytes
// the class adds to its base, allowing only for padding (and for platform handles, which are
// addresses and stay out of the digest: pass their bytes as `excludedBytes`).
#include <gtest/gtest.h>

#include <cstddef>
#include <typeinfo>

#include "core/StateSink.h"
#include "core/Task.h"

namespace digest_coverage {

class CountingSink : public StateSink {
  public:
    void Values(const char*, const void*, size_t count, Type type, bool) override {
        size_t size = 8;
        switch (type) {
        case Type::I8:
        case Type::U8:
            size = 1;
            break;
        case Type::I16:
        case Type::U16:
            size = 2;
            break;
        case Type::I32:
        case Type::U32:
        case Type::F32:
            size = 4;
            break;
        default:
            break;
        }
        bytes += size * count;
    }
};

inline size_t DigestBytes(const TaskEx& task) {
    CountingSink sink;
    task.DigestFields(sink);
    return sink.bytes;
}

} // namespace digest_coverage

// `task` is a constructed object of class T whose direct base is Base (TaskEx by default).
template <class T, class Base = TaskEx>
void ExpectDigestCoversFields(const T& task, size_t excludedBytes = 0, size_t paddingAllowance = 8) {
    static_assert(std::is_base_of_v<Base, T>);
    const size_t own = sizeof(T) - sizeof(Base);
    // The base's share: its own DigestFields, called without virtual dispatch.
    digest_coverage::CountingSink baseSink;
    task.Base::DigestFields(baseSink);
    const size_t baseBytes = baseSink.bytes;
    const size_t hashed = digest_coverage::DigestBytes(task) - baseBytes;
    EXPECT_LE(hashed, own) << typeid(T).name() << " hands in more bytes than it has";
    EXPECT_GE(hashed + excludedBytes + paddingAllowance, own)
        << typeid(T).name() << " leaves fields out of the digest: " << own - hashed << " of " << own
        << " bytes not hashed";
}
