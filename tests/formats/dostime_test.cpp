// DOS keeps local time in two-second steps from 1980 to 2107.

#include "formats/dostime.h"

#include <gtest/gtest.h>

namespace kestra {
namespace {

TEST(DosTimeTest, KeepsTimesInItsRange) {
    const std::time_t even = 1'000'000'000;
    EXPECT_EQ(TimeOfDos(DosTimeOf(even)), even);
    EXPECT_EQ(TimeOfDos(DosTimeOf(even + 1)), even);
    EXPECT_EQ(DosOrder(even), DosOrder(even + 1));
    EXPECT_LT(DosOrder(even), DosOrder(even + 2));
    EXPECT_EQ(DosTimeOf(0).Date, (1 << 5) | 1);
    EXPECT_EQ(DosTimeOf(0).Time, 0);
}

} // namespace
} // namespace kestra
