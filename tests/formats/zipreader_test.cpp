// The ZIP directory reader on archives made by zip and Python's zipfile, on
// damaged copies of them, and on self-extracting programs made with unzipsfx.

#include "formats/zipreader.h"

#include "zipdata.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

namespace kestra {
namespace {

using test::ReadBytes;
using test::ZipData;

// Name as stored, name as shown, uncompressed size.
using TMemberRow = std::tuple<std::string, std::string, std::uint64_t>;

TMemberRow Plain(const std::string& name, std::uint64_t size) {
    return {name, name, size};
}

std::vector<TMemberRow> RowsOf(const TArchiveMembers& members) {
    std::vector<TMemberRow> rows;
    for (const TArchiveMember& member : members) {
        rows.emplace_back(member.Name, member.ShownName, member.Size);
    }
    return rows;
}

std::string TestNameOf(std::string file) {
    std::replace_if(
        file.begin(), file.end(), [](char c) { return !std::isalnum(c); }, '_');
    return file;
}

const std::vector<TMemberRow> ThreeMembers = {Plain("README.TXT", 14),
                                              Plain("docs/guide.txt", 1234), Plain("empty.dat", 0)};

struct TReadableCase {
    std::string File;
    std::vector<TMemberRow> Members;
};

class ZipReaderReads : public testing::TestWithParam<TReadableCase> {};

TEST_P(ZipReaderReads, EveryCentralEntryInStoredOrder) {
    const auto file = TArchiveFile::Open(ZipData(GetParam().File));
    ASSERT_TRUE(file);
    TArchiveMembers members;
    EXPECT_TRUE(ReadZipDirectory(*file, members));
    EXPECT_EQ(RowsOf(members), GetParam().Members);
}

INSTANTIATE_TEST_SUITE_P(
    Archives, ZipReaderReads,
    testing::Values(
        TReadableCase{"empty.zip", {}}, TReadableCase{"three.zip", ThreeMembers},
        TReadableCase{"comment.zip", ThreeMembers},
        // Local headers with a compressed size of 0 and data descriptors.
        TReadableCase{"streamed.zip", ThreeMembers},
        // Sizes and the directory offset only in ZIP64 fields.
        TReadableCase{"zip64.zip", ThreeMembers}, TReadableCase{"sfx-adjusted.zip", ThreeMembers},
        // Offsets still count from the archive's start, not the file's.
        TReadableCase{"sfx-prepended.zip", ThreeMembers},
        TReadableCase{"sfx-zip64.zip", ThreeMembers},
        TReadableCase{"folders.zip", {Plain("docs/", 0), Plain("docs/guide.txt", 1234)}},
        TReadableCase{"case.zip", {Plain("A.TXT", 6), Plain("a.txt", 11)}},
        // The reader gives every entry its own size; the frame applies the
        // rule for duplicate names.
        TReadableCase{"duplicates.zip",
                      {Plain("same.txt", 3), Plain("other.txt", 5), Plain("same.txt", 7),
                       Plain("other.txt", 2), Plain("same.txt", 1)}},
        TReadableCase{
            "cp437.zip",
            {{"\x81"
              "ber.txt",
              "über.txt", 1},
             {"caf\x82.txt", "café.txt", 2},
             {"\xC9\xCD\xBB.txt", "╔═╗.txt", 3},
             // Valid UTF-8 as well, but from an MS-DOS host.
             {"\xC3\xA9t\xC3\xA9.txt", "├⌐t├⌐.txt", 4},
             {[] {
                  std::string all;
                  for (int byte = 0x80; byte <= 0xFF; ++byte) {
                      all += static_cast<char>(byte);
                  }
                  return all;
              }(),
              "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤"
              "╥╙╘╒╓╫╪┘┌█▄▌▐▀αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0",
              5}}},
        TReadableCase{"utf8.zip",
                      {Plain("naïve.txt", 1),
                       Plain("日本語.txt", 2),
                       // Flagged, yet no UTF-8: read as code page 437.
                       {"bad\xFF\x9B.txt", "bad\u00A0¢.txt", 3}}},
        // zip on Linux stores UTF-8 names without the flag.
        TReadableCase{"unixnames.zip", {Plain("café.txt", 6)}},
        TReadableCase{"controls.zip",
                      {{"esc\x1B[31mred.txt", "esc?[31mred.txt", 1},
                       {"line\nbreak.txt", "line?break.txt", 2},
                       {"tab\there.txt", "tab?here.txt", 3}}},
        TReadableCase{"longname.zip", {Plain("long/" + std::string(995, 'n') + ".txt", 4)}}),
    [](const auto& info) { return TestNameOf(info.param.File); });

class ZipReaderRejects : public testing::TestWithParam<std::string> {};

TEST_P(ZipReaderRejects, FileThatHoldsNoWholeDirectory) {
    const auto file = TArchiveFile::Open(ZipData(GetParam()));
    ASSERT_TRUE(file);
    TArchiveMembers members;
    EXPECT_FALSE(ReadZipDirectory(*file, members));
    EXPECT_TRUE(members.empty());
}

INSTANTIATE_TEST_SUITE_P(Files, ZipReaderRejects,
                         testing::Values("zero.zip", "text.zip",
                                         // Ends inside the central directory.
                                         "truncated.zip"),
                         [](const auto& info) { return TestNameOf(info.param); });

// A field of a real archive overwritten with a hostile value. The record is
// the last one in the file that starts with Signature.
struct TDamageCase {
    const char* What;
    const char* File;
    std::uint32_t Signature;
    std::size_t Field;
    std::size_t Width;
    std::uint64_t Value;
    std::size_t MembersKept;
};

void PrintTo(const TDamageCase& damage, std::ostream* out) {
    *out << damage.What;
}

std::vector<std::byte> Damaged(const TDamageCase& damage) {
    std::vector<std::byte> bytes = ReadBytes(ZipData(damage.File));
    std::array<std::byte, 4> signature{};
    for (std::size_t i = 0; i < 4; ++i) {
        signature[i] = static_cast<std::byte>(damage.Signature >> (8 * i));
    }
    const auto record =
        std::find_end(bytes.begin(), bytes.end(), signature.begin(), signature.end());
    EXPECT_NE(record, bytes.end());
    for (std::size_t i = 0; i < damage.Width; ++i) {
        record[static_cast<std::ptrdiff_t>(damage.Field + i)] =
            static_cast<std::byte>(damage.Value >> (8 * i));
    }
    return bytes;
}

constexpr std::uint32_t End = 0x06054B50;
constexpr std::uint32_t Central = 0x02014B50;
constexpr std::uint32_t Zip64End = 0x06064B50;

class ZipReaderOnDamage : public testing::TestWithParam<TDamageCase> {};

TEST_P(ZipReaderOnDamage, FailsKeepingWhatItRead) {
    const std::vector<std::byte> bytes = Damaged(GetParam());
    TArchiveMembers members;
    EXPECT_FALSE(ReadZipDirectory(*TArchiveFile::InMemory(bytes), members));
    EXPECT_EQ(members.size(), GetParam().MembersKept);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, ZipReaderOnDamage,
    testing::Values(
        TDamageCase{"DirectoryOffsetBeyondFile", "three.zip", End, 16, 4, 0xFFFFFF00, 0},
        // One byte further and the directory would run into its end record.
        TDamageCase{"DirectoryOffsetIntoEndRecord", "three.zip", End, 16, 4, 233 + 1, 0},
        TDamageCase{"DirectorySizeBeyondFile", "three.zip", End, 12, 4, 0xFFFFFFF0, 0},
        TDamageCase{"CommentBeyondFile", "three.zip", End, 20, 2, 1, 0},
        TDamageCase{"MoreEntriesThanHeaders", "three.zip", End, 10, 2, 4, 3},
        TDamageCase{"FewerEntriesThanHeaders", "three.zip", End, 10, 2, 2, 3},
        TDamageCase{"NameRunsPastDirectory", "three.zip", Central, 28, 2, 0xFFFF, 2},
        TDamageCase{"ForeignRecordInDirectory", "three.zip", Central, 0, 4, 0x04034B50, 2},
        TDamageCase{"Zip64RecordMissing", "zip64.zip", Zip64End, 0, 4, 0, 0},
        TDamageCase{"Zip64DirectorySizeBeyondFile", "zip64.zip", Zip64End, 40, 8, 1ULL << 40, 0},
        TDamageCase{"Zip64DirectoryOffsetBeyondFile", "zip64.zip", Zip64End, 48, 8, ~0ULL - 100, 0},
        TDamageCase{"Zip64EntryCountWrong", "zip64.zip", Zip64End, 32, 8, 0x10003, 3}),
    [](const auto& info) { return std::string(info.param.What); });

// A real self-extracting program in front of the archive: unzipsfx, with the
// offsets adjusted by zip -A and without.
class ZipReaderAfterUnzipSfx : public testing::TestWithParam<bool> {};

TEST_P(ZipReaderAfterUnzipSfx, ListsTheArchiveBehindTheProgram) {
    const std::string stub = "/usr/bin/unzipsfx";
    ASSERT_TRUE(std::filesystem::exists(stub)) << stub << " is missing (Debian package unzip)";
    const test::TScratchFolder folder;
    const std::string program = folder.File("setup");
    std::vector<std::byte> bytes = ReadBytes(stub);
    const std::vector<std::byte> archive = ReadBytes(ZipData("three.zip"));
    bytes.insert(bytes.end(), archive.begin(), archive.end());
    test::WriteBytes(program, bytes);
    if (GetParam()) {
        ASSERT_EQ(std::system(("zip -q -A " + program).c_str()), 0);
    }
    TArchiveMembers members;
    EXPECT_TRUE(ReadZipDirectory(*TArchiveFile::Open(program), members));
    EXPECT_EQ(RowsOf(members), ThreeMembers);
}

INSTANTIATE_TEST_SUITE_P(Offsets, ZipReaderAfterUnzipSfx, testing::Bool(),
                         [](const auto& info) { return info.param ? "Adjusted" : "AsPrepended"; });

} // namespace
} // namespace kestra
