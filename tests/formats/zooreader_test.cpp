// The ZOO reader both the panes and the ZOO writer use: the fields the
// writer copies by, and where the walk over a damaged archive ends. Each
// damage changes the sound archive tests/data/zoo/stored.zoo.

#include "formats/bytes.h"
#include "formats/zooreader.h"
#include "readerdamage.h"
#include "readertest.h"
#include "zipdata.h"

#include <gtest/gtest.h>

namespace kestra {
namespace {

// Reads the file anew on each call, so a case can damage its own string without touching the next
// one's.
std::string StoredZoo() {
    const std::vector<std::byte> bytes = test::ReadBytes(TestDataPath("zoo/stored.zoo"));
    return std::string(AsText(bytes));
}

// Where stored.zoo's first entry and its fields lie.
constexpr std::size_t FirstEntry = 42;
// Offsets from the start of the file, as the damage functions need them: 42 + 6 = 48 here, then 66
// and 93.
constexpr std::size_t NextField = FirstEntry + 6;
constexpr std::size_t StoredSizeField = FirstEntry + 24;
constexpr std::size_t VariableLengthField = FirstEntry + 51;

TEST(ZooReaderTest, GivesEveryEntryWithWhereItLies) {
    const std::string bytes = StoredZoo();
    const TZooArchive archive = ReadZooArchive(bytes);
    ASSERT_TRUE(archive.Result.IsComplete()) << archive.Result.Message;
    // Chain order, with gone.txt among them: this walk gives deleted entries too and marks them,
    // while the listing for the panes leaves them out.
    const std::vector<std::string> names{
        "a.txt", "sub/b.txt", "gone.txt", "Long File Name.text", "empty.txt", "sub/deep/c.dat"};
    // Must stop the test on a mismatch, since the loop indexes Entries by the positions in names.
    ASSERT_EQ(archive.Entries.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        const TZooEntry& entry = archive.Entries[i];
        EXPECT_EQ(entry.Name, names[i]);
        EXPECT_EQ(entry.IsDeleted, entry.Name == "gone.txt") << entry.Name;
        // Adding as std::size_t keeps the sum from wrapping in a narrower type and passing by
        // accident.
        EXPECT_LE(std::size_t{entry.DataPosition} + entry.StoredSize, bytes.size());
    }
    EXPECT_EQ(archive.Entries[0].Position, FirstEntry);
    // The 12 bytes of a.txt lie in the archive uncompressed, so they can be compared directly.
    EXPECT_EQ(bytes.substr(archive.Entries[0].DataPosition, archive.Entries[0].StoredSize),
              "hello world\n");
}

class ZooDamageTest : public ::testing::TestWithParam<TDamageCase> {};

TEST_P(ZooDamageTest, EndsTheWalk) {
    std::string bytes = StoredZoo();
    GetParam().Damage(bytes);
    ExpectEndAsIn(ReadZooArchive(bytes), GetParam());
}

// The closing number of a case follows how far the walk gets. It is 0 when the header or the way
// to the first entry is broken: resizing to 40 ends the file two bytes before that entry. It is 1
// when the first entry's own fields are changed, as when its next field is set to 42, its own
// position. It is 6 for CutOff, where the loss of the last ten bytes leaves all six entries but
// still ends in Damaged.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZooDamageTest,
    ::testing::Values(
        TDamageCase{"NoTag", [](std::string& b) { b[20] = 0; }, TReadCode::NotThisFormat,
                    "not a ZOO archive", 0},
        TDamageCase{"HeaderCutOff", [](std::string& b) { b.resize(40); }, TReadCode::Damaged,
                    "the archive's header is cut off", 0},
        TDamageCase{"FirstEntryOutside", [](std::string& b) { Put32(b, 24, 0x7000); },
                    TReadCode::Damaged, "a directory entry is damaged or missing", 0},
        TDamageCase{"ChainTurnsBack", [](std::string& b) { Put32(b, NextField, FirstEntry); },
                    TReadCode::Damaged, "the directory chain turns back", 1},
        TDamageCase{"DataOutside", [](std::string& b) { Put32(b, StoredSizeField, 0x100000); },
                    TReadCode::Damaged, "a member lies outside the archive", 1},
        TDamageCase{"VariablePartOutside",
                    [](std::string& b) { Put16(b, VariableLengthField, 0xFFFF); },
                    TReadCode::Damaged, "a directory entry runs past the end", 1},
        TDamageCase{"CutOff", [](std::string& b) { b.resize(b.size() - 10); }, TReadCode::Damaged,
                    "a directory entry is damaged or missing", 6}),
    DamageCaseName);

} // namespace
} // namespace kestra
