#pragma once

// A table row for a damaged archive: how a format's reader ends its walk on
// it, and how many entries it read before.

#include "formats/readresult.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>

namespace kestra {

struct TDamageCase {
    const char* Title;
    void (*Damage)(std::string& bytes);
    TReadCode Code;
    const char* Message;
    std::size_t EntriesRead;
};

inline std::ostream& operator<<(std::ostream& out, const TDamageCase& c) {
    return out << c.Title;
}

inline std::string DamageCaseName(const ::testing::TestParamInfo<TDamageCase>& info) {
    return info.param.Title;
}

// Expects a walk's end as the case says.
template <class TArchive> void ExpectEndAsIn(const TArchive& archive, const TDamageCase& c) {
    EXPECT_EQ(archive.Result.Code, c.Code);
    EXPECT_EQ(archive.Result.Message, c.Message);
    EXPECT_EQ(archive.Entries.size(), c.EntriesRead);
}

} // namespace kestra
