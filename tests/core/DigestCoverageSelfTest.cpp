// The coverage check itself: a class that forgets a field fails it, one that hands in all passes.
#include "harness/DigestCoverage.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "core/StateSink.h"

namespace DigestCoverageSelfTest_file {

namespace {

struct Complete : TaskEx {
    int32_t a = 1;
    float b[4] = {};
    void DigestFields(StateSink& s) const override {
        TaskEx::DigestFields(s);
        s.Add("a", a);
        s.Add("b", b);
    }
};

struct Forgetful : TaskEx {
    int32_t a = 1;
    float b[40] = {};
    void DigestFields(StateSink& s) const override {
        TaskEx::DigestFields(s);
        s.Add("a", a);
    }
};

TEST(DigestCoverageTest, ACompleteClassPasses) {
    Complete c;
    ExpectDigestCoversFields(c);
}

TEST(DigestCoverageTest, AForgottenArrayFails) {
    Forgetful f;
    EXPECT_NONFATAL_FAILURE(ExpectDigestCoversFields(f), "leaves fields out of the digest");
}

} // namespace

} // namespace DigestCoverageSelfTest_file
