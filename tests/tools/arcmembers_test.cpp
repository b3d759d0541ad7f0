// The ARC headers pak reads, and the DOS times they hold.

#include "tools/common/dostime.h"
#include "tools/pak/arcmembers.h"

#include "support/bytes.h"
#include "support/files.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

namespace kestra {
namespace {

using test::Le;
using test::TTempFolder;
using test::WriteFile;

// A member of method 2 (stored) with the full header, or of method 1 with
// the old one that has no original size.
std::string Member(int method, const std::string& name, const std::string& data,
                   std::uint32_t original) {
    // The name field is 13 bytes after the marker and the method, so resize to 15 pads a short
    // name with zeros and cuts a long one. "-lead.txt" gets four zeros, while "thirteen.char"
    // fills the field and leaves no terminator.
    std::string header = "\x1A" + std::string(1, static_cast<char>(method)) + name;
    header.resize(15, '\0');
    // Stored size, DOS date, DOS time and a last field left at zero: members must be read whatever
    // that field says. 0x2A89 is 9 April 2001 and 0x6000 is 12:00:00.
    header += Le(data.size(), 4) + Le(0x2A89, 2) + Le(0x6000, 2) + Le(0, 2);
    if (method != 1) {
        header += Le(original, 4);
    }
    return header + data;
}

TEST(ArcMembersTest, ReadsEveryHeaderKind) {
    TTempFolder folder;
    const std::string path = folder.File("a.pak");
    // Method 0 after the marker ends the archive, so the text behind it must not be taken for a
    // fifth member. The zero is added as a string of its own because a literal would stop at it.
    WriteFile(path, Member(2, "-lead.txt", "lead\n", 5) + Member(1, "OLD.TXT", "old", 3) +
                        Member(8, "CRUNCHED.TXT", "xyz", 900) + Member(2, "thirteen.char", "", 0) +
                        "\x1A" + std::string(1, '\0') + "PAK's own records after the end");
    std::string error;
    const std::optional<std::vector<TArcMember>> members = ReadArcMembers(path, error);
    ASSERT_TRUE(members) << error;
    ASSERT_EQ(members->size(), 4u);
    EXPECT_EQ((*members)[0].Name, "-lead.txt");
    EXPECT_EQ((*members)[0].Size, 5u);
    EXPECT_EQ((*members)[0].ModificationTime, TimeOfDos({0x2A89, 0x6000}));
    EXPECT_EQ((*members)[1].Name, "OLD.TXT");
    // The old header has no original size, so the three stored bytes give it. CRUNCHED.TXT below
    // stores three bytes too but must report the 900 of its header.
    EXPECT_EQ((*members)[1].Size, 3u);
    EXPECT_EQ((*members)[2].Size, 900u);
    // Twelve characters at most are taken from the name field, even when all 13 are filled.
    EXPECT_EQ((*members)[3].Name, "thirteen.cha");
}

TEST(ArcMembersTest, DamagedArchiveIsRefused) {
    TTempFolder folder;
    const std::string path = folder.File("a.pak");
    std::string error;
    const std::string member = Member(2, "a.txt", "data", 4);
    WriteFile(path, member.substr(0, member.size() - 1));
    EXPECT_FALSE(ReadArcMembers(path, error));
    EXPECT_EQ(error, "a member is cut off");
    // The member is whole now, but no end marker follows it, which is refused with a different
    // message.
    WriteFile(path, member);
    EXPECT_FALSE(ReadArcMembers(path, error));
    EXPECT_EQ(error, "not an ARC or PAK archive, or a damaged one");
}

// DOS keeps local time in two-second steps from 1980 to 2107.
TEST(DosTimeTest, KeepsTimesInItsRange) {
    const std::time_t even = 1'000'000'000;
    EXPECT_EQ(TimeOfDos(DosTimeOf(even)), even);
    EXPECT_EQ(TimeOfDos(DosTimeOf(even + 1)), even);
    EXPECT_EQ(DosOrder(even), DosOrder(even + 1));
    EXPECT_LT(DosOrder(even), DosOrder(even + 2));
    // 1970 lies before the range and becomes its first day: year 0, month 1, day 1, which is 33.
    EXPECT_EQ(DosTimeOf(0).Date, (1 << 5) | 1);
    EXPECT_EQ(DosTimeOf(0).Time, 0);
}

} // namespace
} // namespace kestra
