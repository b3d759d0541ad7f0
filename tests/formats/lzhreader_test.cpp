// The LZH reader both the panes and lha_e use: the folder flag lha_e
// needs, and where the walk over a damaged archive ends. Each damage
// changes tests/data/lzh/level2.lzh, made by jlha.

#include "formats/bytes.h"
#include "formats/lzhreader.h"
#include "readerdamage.h"
#include "readertest.h"
#include "zipdata.h"

#include <gtest/gtest.h>

namespace kestra {
namespace {

std::string Level2Lzh() {
    const std::vector<std::byte> bytes = test::ReadBytes(TestDataPath("lzh/level2.lzh"));
    return std::string(AsText(bytes));
}

TLzhArchive Read(const std::string& bytes) {
    return ReadLzhArchive(*TArchiveFile::InMemory(AsBytes(bytes)));
}

TEST(LzhReaderTest, MarksFolders) {
    const TLzhArchive archive = Read(Level2Lzh());
    ASSERT_TRUE(archive.Result.IsComplete()) << archive.Result.Message;
    ASSERT_EQ(archive.Entries.size(), 8u);
    for (const TLzhEntry& entry : archive.Entries) {
        EXPECT_EQ(entry.IsFolder, entry.Name.ends_with('/')) << entry.Name;
    }
}

class LzhDamageTest : public ::testing::TestWithParam<TDamageCase> {};

TEST_P(LzhDamageTest, EndsTheWalk) {
    std::string bytes = Level2Lzh();
    GetParam().Damage(bytes);
    ExpectEndAsIn(Read(bytes), GetParam());
}

// The last member, emptydir/, is a 46-byte header without data before the
// end byte; the data of the one before it, sub/deep/c.dat, are its 5 bytes
// before that header.
INSTANTIATE_TEST_SUITE_P(
    Cases, LzhDamageTest,
    ::testing::Values(TDamageCase{"NoEndByte", [](std::string& b) { b.pop_back(); },
                                  TReadCode::Complete, "", 8},
                      TDamageCase{"MemberCutOff", [](std::string& b) { b.resize(b.size() - 50); },
                                  TReadCode::Damaged, "a member is cut off", 7},
                      TDamageCase{"HeaderCutOff", [](std::string& b) { b.resize(b.size() - 10); },
                                  TReadCode::Damaged, "a header is damaged or cut off", 7},
                      TDamageCase{"UnknownLevel", [](std::string& b) { b[20] = 7; },
                                  TReadCode::Damaged, "a header is damaged or cut off", 0},
                      TDamageCase{"NoMethodId", [](std::string& b) { b[2] = 'x'; },
                                  TReadCode::NotThisFormat, "not an LZH archive", 0}),
    DamageCaseName);

} // namespace
} // namespace kestra
