#pragma once

#include "formats/directoryreader.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

namespace kestra {

// A member as a test expects it: the exact stored name, the name shown and
// the size. An empty Shown means "shown as stored".
struct TExpectedMember {
    TExpectedMember(std::string name, std::uint64_t size, std::string shown = {})
        : Name(std::move(name)), Size(size), Shown(std::move(shown)) {}

    std::string Name;
    std::uint64_t Size;
    std::string Shown;
};

struct TListing {
    bool Ok = false;
    TArchiveMembers Members;
};

// The archive at a path below tests/data, read by reader from the disk.
TListing ListArchive(TDirectoryReader reader, const std::string& relativePath);

std::string TestDataPath(const std::string& relativePath);

// A test's name made of its case's File, letters and digits kept.
template <class TCase> std::string FileTestName(const ::testing::TestParamInfo<TCase>& info) {
    std::string name;
    for (const char c : std::string(info.param.File)) {
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return name;
}

// Compares a listing's members with the expected ones, all three fields.
::testing::AssertionResult SameMembers(const TArchiveMembers& members,
                                       const std::vector<TExpectedMember>& expected);

} // namespace kestra
