// The ARC reader both the panes and pak use: every header kind with the
// fields pak needs, and where the walk over a damaged archive ends.

#include "formats/bytes.h"
#include "formats/dostime.h"
#include "formats/pakreader.h"
#include "readerdamage.h"

#include <gtest/gtest.h>

namespace kestra {
namespace {

// The value as width bytes, lowest first: Le(5, 4) gives 05 00 00 00.
std::string Le(std::uint32_t value, std::size_t width) {
    std::string bytes(width, '\0');
    PutLittleEndian(bytes, 0, value, width);
    return bytes;
}

// A member of method 2 (stored) with the full header, or of method 1 with
// the old one that has no original size.
std::string Member(int method, const std::string& name, const std::string& data,
                   std::uint32_t original) {
    std::string header = "\x1A" + std::string(1, static_cast<char>(method)) + name;
    // Marker, method and a name field of 13 bytes. The resize pads a short name with zeros and
    // cuts a longer one; a name of exactly 13 leaves no terminator.
    header.resize(15, '\0');
    header += Le(data.size(), 4) + Le(0x2A89, 2) + Le(0x6000, 2) + Le(0, 2);
    if (method != 1) {
        header += Le(original, 4);
    }
    return header + data;
}

// The length is given because the literal's own zero byte would otherwise end the string after one
// character.
const std::string End("\x1A\0", 2);

TArcArchive Read(const std::string& bytes) {
    return ReadArcArchive(*TArchiveFile::InMemory(AsBytes(bytes)));
}

// The old header stores no original size, so OLD.TXT must get its 3 from the data length, while
// CRUNCHED.TXT reports 900 for 3 stored bytes. thirteen.char fills its field, and its last
// character is dropped. The text after End must not disturb a complete walk.
TEST(ArcReaderTest, ReadsEveryHeaderKind) {
    const TArcArchive archive =
        Read(Member(2, "-lead.txt", "lead\n", 5) + Member(1, "OLD.TXT", "old", 3) +
             Member(8, "CRUNCHED.TXT", "xyz", 900) + Member(2, "thirteen.char", "", 0) + End +
             "PAK's own records after the end");
    ASSERT_TRUE(archive.Result.IsComplete()) << archive.Result.Message;
    ASSERT_EQ(archive.Entries.size(), 4u);
    EXPECT_EQ(archive.Entries[0].Name, "-lead.txt");
    EXPECT_EQ(archive.Entries[0].Size, 5u);
    EXPECT_EQ(archive.Entries[0].ModificationTime, TimeOfDos({0x2A89, 0x6000}));
    EXPECT_EQ(archive.Entries[1].Name, "OLD.TXT");
    EXPECT_EQ(archive.Entries[1].Size, 3u);
    EXPECT_EQ(archive.Entries[2].Size, 900u);
    EXPECT_EQ(archive.Entries[3].Name, "thirteen.cha");
}

class ArcDamageTest : public ::testing::TestWithParam<TDamageCase> {};

TEST_P(ArcDamageTest, EndsTheWalk) {
    std::string bytes = Member(2, "a.txt", "data", 4) + End;
    GetParam().Damage(bytes);
    ExpectEndAsIn(Read(bytes), GetParam());
}

// The undamaged archive is 29 + 4 + 2 = 35 bytes. Cutting 3 takes the end marker and one data
// byte, yet the member still counts as read. HeaderCutOff swaps the end marker's zero for a method
// and two name characters, so a new header starts and breaks off.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArcDamageTest,
    ::testing::Values(TDamageCase{"MemberCutOff", [](std::string& b) { b.resize(b.size() - 3); },
                                  TReadCode::Damaged, "a member is cut off", 1},
                      TDamageCase{"NoEndMarker", [](std::string& b) { b.resize(b.size() - 2); },
                                  TReadCode::Damaged, "a header is damaged or missing", 1},
                      TDamageCase{"HeaderCutOff",
                                  [](std::string& b) { b.replace(b.size() - 1, 1, "\x02hi"); },
                                  TReadCode::Damaged, "a header is cut off", 1},
                      TDamageCase{"NoMarker", [](std::string& b) { b[0] = 'A'; },
                                  TReadCode::NotThisFormat, "not an ARC or PAK archive", 0}),
    DamageCaseName);

} // namespace
} // namespace kestra
