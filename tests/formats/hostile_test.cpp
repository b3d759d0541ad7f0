// Damaged and hostile archives (tests/data/hostile, README.md there says how
// each was made): every reader gives the members read so far and its
// result at once, never a crash, a loop or a read outside the file. ARJ and
// ZIP fail on a damaged or cut-off archive; LZH, ZOO and PAK fail only
// without their format's signature and otherwise list what they could read.

#include "formats/arjreader.h"
#include "formats/lzhreader.h"
#include "formats/pakreader.h"
#include "formats/zipreader.h"
#include "formats/zooreader.h"
#include "readertest.h"
#include "zipdata.h"

#include <gtest/gtest.h>

namespace kestra {
namespace {

// A row of the archive table: the reader to run on the file, the result it must return and the
// members it must have listed by then. Ok and Members are checked apart, so a row can demand false
// together with members, as arj-truncated-header does with two.
struct THostileArchive {
    const char* File; // in tests/data
    TDirectoryReader Reader;
    bool Ok;
    // In the order the reader lists them, since SameMembers compares position by position. A
    // member's third value is given only where the shown name differs from the stored one.
    std::vector<TExpectedMember> Members;
};

// GoogleTest finds this overload through the argument's namespace and prints the file name for a
// failed row; without it the struct would be dumped as raw bytes.
void PrintTo(const THostileArchive& c, std::ostream* out) {
    *out << c.File;
}

// Empty, as it only carries the parameter. The suites below instantiate it with their own rows,
// and their prefixes keep the test names apart.
class HostileArchiveTest : public ::testing::TestWithParam<THostileArchive> {};

// One body serves the formats, since their readers share the TDirectoryReader signature. In rows
// that expect false, a file that cannot be opened is not mistaken for a refused one: ListArchive
// then records a failure of its own.
TEST_P(HostileArchiveTest, GivesWhatWasReadAndItsResult) {
    const TListing listing = ListArchive(GetParam().Reader, GetParam().File);
    // EXPECT rather than ASSERT, so a wrong result does not hide a wrong member list: one run
    // shows both.
    EXPECT_EQ(listing.Ok, GetParam().Ok);
    EXPECT_TRUE(SameMembers(listing.Members, GetParam().Members));
}

// 240 letters and the slash make 241 characters. This must stay above ThousandCharacters, because
// namespace-scope objects of one file are initialised in the order they are written.
const std::string Folder = std::string(240, 'd') + "/";
// Four folders of 241 are 964 characters; 32 more and the 4 of ".txt" make 1000. The long-name
// rows of ARJ, LZH and ZIP expect it back uncut, while ZOO has a longest name of its own.
const std::string ThousandCharacters =
    Folder + Folder + Folder + Folder + std::string(32, 'n') + ".txt";
// The literal is split after \x07 because a hex escape takes in every hex digit that follows, so
// the e of "esc" would become part of it; \x1B needs no split, as [ is no hex digit. The stored
// name keeps both control characters and the shown one has a ? for each, so both are 16 characters
// long.
const TExpectedMember ControlName{"bell\x07"
                                  "esc\x1B[2J.txt",
                                  4, "bell?esc?[2J.txt"};

// Broken rows expect false but keep what came before the damage: two members with the cut header,
// and all six with the cut data, big.bin at its full 300 bytes. An archive of only a main header
// or an end marker is a whole, empty one and gives true. In the last row one name is shown with
// its backslash turned into a slash, while back\slash.txt, which has no third value, must be shown
// as stored.
INSTANTIATE_TEST_SUITE_P(
    Arj, HostileArchiveTest,
    ::testing::Values(
        THostileArchive{"hostile/arj-truncated-header.arj",
                        ReadArjDirectory,
                        false,
                        {{"sub/deep/c.dat", 5}, {"sub/b.txt", 19}}},
        THostileArchive{"hostile/arj-truncated-data.arj",
                        ReadArjDirectory,
                        false,
                        {{"sub/deep/c.dat", 5},
                         {"sub/b.txt", 19},
                         {"longername.text", 19},
                         {"abcdefgh.txt", 7},
                         {"a.txt", 12},
                         {"big.bin", 300}}},
        THostileArchive{
            "hostile/arj-size-beyond-file.arj", ReadArjDirectory, false, {{"sub/deep/c.dat", 5}}},
        THostileArchive{"hostile/arj-basic-size-beyond-file.arj", ReadArjDirectory, false, {}},
        THostileArchive{"hostile/arj-first-size-beyond-basic.arj", ReadArjDirectory, false, {}},
        THostileArchive{"hostile/arj-first-size-below-minimum.arj", ReadArjDirectory, false, {}},
        THostileArchive{"hostile/arj-extended-without-end.arj", ReadArjDirectory, false, {}},
        THostileArchive{"hostile/arj-not-an-archive.arj", ReadArjDirectory, false, {}},
        THostileArchive{"hostile/arj-empty-file.arj", ReadArjDirectory, false, {}},
        THostileArchive{"hostile/arj-main-header-only.arj", ReadArjDirectory, true, {}},
        THostileArchive{"hostile/arj-end-marker-only.arj", ReadArjDirectory, true, {}},
        THostileArchive{
            "hostile/arj-long-name.arj", ReadArjDirectory, true, {{ThousandCharacters, 5}}},
        THostileArchive{"hostile/arj-control-name.arj", ReadArjDirectory, true, {ControlName}},
        THostileArchive{"hostile/arj-dos-host-backslashes.arj",
                        ReadArjDirectory,
                        true,
                        {{"SUB\\FILE.TXT", 5, "SUB/FILE.TXT"}, {"back\\slash.txt", 5}}}),
    FileTestName<THostileArchive>);

// Each row expects true, because here the reader's bool does not tell a walk that broke off from
// one that reached the end. So lzh-header-below-minimum gives true and no members, just as
// lzh-end-marker-only does. Telling those two apart takes the code from ReadLzhArchive, which the
// walk table further down checks on the same files.
INSTANTIATE_TEST_SUITE_P(
    Lzh, HostileArchiveTest,
    ::testing::Values(
        THostileArchive{"hostile/lzh-truncated-header.lzh",
                        ReadLzhDirectory,
                        true,
                        {{"a.txt", 12}, {"big.bin", 300}}},
        THostileArchive{"hostile/lzh-truncated-data.lzh",
                        ReadLzhDirectory,
                        true,
                        {{"a.txt", 12},
                         {"big.bin", 300},
                         {"empty.txt", 0},
                         {"sub/", 0},
                         {"sub/b.txt", 19},
                         {"sub/deep/", 0},
                         {"sub/deep/c.dat", 5}}},
        THostileArchive{
            "hostile/lzh-size-beyond-file.lzh", ReadLzhDirectory, true, {{"a.txt", 12}}},
        THostileArchive{"hostile/lzh-header-below-minimum.lzh", ReadLzhDirectory, true, {}},
        THostileArchive{"hostile/lzh-level2-below-minimum.lzh", ReadLzhDirectory, true, {}},
        THostileArchive{"hostile/lzh-name-length-beyond-header.lzh", ReadLzhDirectory, true, {}},
        THostileArchive{"hostile/lzh-unknown-level.lzh", ReadLzhDirectory, true, {{"a.txt", 12}}},
        THostileArchive{"hostile/lzh-extended-without-end-level1.lzh", ReadLzhDirectory, true, {}},
        THostileArchive{"hostile/lzh-extended-without-end-level2.lzh", ReadLzhDirectory, true, {}},
        THostileArchive{"hostile/lzh-end-marker-only.lzh", ReadLzhDirectory, true, {}},
        THostileArchive{
            "hostile/lzh-long-name.lzh", ReadLzhDirectory, true, {{ThousandCharacters, 5}}},
        THostileArchive{"hostile/lzh-control-name.lzh", ReadLzhDirectory, true, {ControlName}}),
    FileTestName<THostileArchive>);

// ZOO members are chained by file positions, so a damaged chain could run in a circle; the loop
// rows expect each member once and then a stop. Only zoo-too-short gives false. Both rows with a
// bad variable part still list their member as long_fil.tex. ABCDEFGHIJKL fills its 12 characters
// without a terminator and must not run on into what follows it. The longest name has 254 + 1 +
// 250 + 4 = 509 characters.
INSTANTIATE_TEST_SUITE_P(
    Zoo, HostileArchiveTest,
    ::testing::Values(
        THostileArchive{"hostile/zoo-loop-to-itself.zoo", ReadZooDirectory, true, {{"a.txt", 4}}},
        THostileArchive{"hostile/zoo-loop-to-earlier.zoo",
                        ReadZooDirectory,
                        true,
                        {{"a.txt", 4}, {"b.txt", 4}, {"c.txt", 6}}},
        THostileArchive{"hostile/zoo-truncated.zoo", ReadZooDirectory, true, {{"a.txt", 4}}},
        THostileArchive{
            "hostile/zoo-position-beyond-file.zoo", ReadZooDirectory, true, {{"a.txt", 4}}},
        THostileArchive{"hostile/zoo-negative-first-position.zoo", ReadZooDirectory, true, {}},
        THostileArchive{"hostile/zoo-too-short.zoo", ReadZooDirectory, false, {}},
        THostileArchive{"hostile/zoo-no-members.zoo", ReadZooDirectory, true, {}},
        THostileArchive{"hostile/zoo-variable-part-beyond-file.zoo",
                        ReadZooDirectory,
                        true,
                        {{"long_fil.tex", 2}}},
        THostileArchive{"hostile/zoo-name-lengths-beyond-variable-part.zoo",
                        ReadZooDirectory,
                        true,
                        {{"long_fil.tex", 2}}},
        THostileArchive{"hostile/zoo-dos-name-unterminated.zoo",
                        ReadZooDirectory,
                        true,
                        {{"ABCDEFGHIJKL", 4}, {"b.txt", 4}, {"c.txt", 6}}},
        THostileArchive{"hostile/zoo-longest-name.zoo",
                        ReadZooDirectory,
                        true,
                        {{std::string(254, 'd') + "/" + std::string(250, 'n') + ".txt", 5}}},
        THostileArchive{"hostile/zoo-control-name.zoo", ReadZooDirectory, true, {ControlName}}),
    FileTestName<THostileArchive>);

// Damage leaves true with the members before it; only pak-not-an-archive gives false. Names here
// have 12 characters at most, as in longername.t and ABCDEFGHIJKL, and the control name ends after
// 4 + 1 + 3 + 1 + 3 of them, without the .txt it has in the other formats. In
// pak-name-unterminated five members follow the first, so a missing terminator must not end the
// walk.
INSTANTIATE_TEST_SUITE_P(
    Pak, HostileArchiveTest,
    ::testing::Values(
        THostileArchive{
            "hostile/pak-truncated-header.pak", ReadPakDirectory, true, {{"a.txt", 12}}},
        THostileArchive{"hostile/pak-truncated-data.pak",
                        ReadPakDirectory,
                        true,
                        {{"a.txt", 12},
                         {"abcdefgh.txt", 7},
                         {"b.txt", 19},
                         {"big.bin", 300},
                         {"empty.txt", 0},
                         {"longername.t", 19}}},
        THostileArchive{"hostile/pak-size-backwards.pak", ReadPakDirectory, true, {{"a.txt", 12}}},
        THostileArchive{
            "hostile/pak-size-beyond-file.pak", ReadPakDirectory, true, {{"a.txt", 12}}},
        THostileArchive{"hostile/pak-bad-marker.pak", ReadPakDirectory, true, {{"a.txt", 12}}},
        THostileArchive{"hostile/pak-not-an-archive.pak", ReadPakDirectory, false, {}},
        THostileArchive{"hostile/pak-end-marker-only.pak", ReadPakDirectory, true, {}},
        THostileArchive{"hostile/pak-name-unterminated.pak",
                        ReadPakDirectory,
                        true,
                        {{"ABCDEFGHIJKL", 12},
                         {"abcdefgh.txt", 7},
                         {"b.txt", 19},
                         {"big.bin", 300},
                         {"empty.txt", 0},
                         {"longername.t", 19}}},
        // arc cut the name to 12 characters.
        THostileArchive{"hostile/pak-control-name.pak",
                        ReadPakDirectory,
                        true,
                        {{"bell\x07"
                          "esc\x1B[2J",
                          4, "bell?esc?[2J"}}}),
    FileTestName<THostileArchive>);

// No row lists part of an archive: the damaged ones expect false and an empty list, unlike ARJ's.
// ZIP keeps its central directory at the end of the file, so a cut takes it away, and
// zip-truncated-data gives no members where ARJ's row of the same kind gives six. The two rows
// with true have nothing unusual but a name.
INSTANTIATE_TEST_SUITE_P(
    Zip, HostileArchiveTest,
    ::testing::Values(
        THostileArchive{"hostile/zip-truncated-central.zip", ReadZipDirectory, false, {}},
        THostileArchive{"hostile/zip-truncated-data.zip", ReadZipDirectory, false, {}},
        THostileArchive{"hostile/zip-directory-size-beyond-file.zip", ReadZipDirectory, false, {}},
        THostileArchive{
            "hostile/zip-directory-offset-beyond-file.zip", ReadZipDirectory, false, {}},
        THostileArchive{"hostile/zip-name-length-beyond-file.zip", ReadZipDirectory, false, {}},
        THostileArchive{"hostile/zip-not-an-archive.zip", ReadZipDirectory, false, {}},
        THostileArchive{"hostile/zip-empty-file.zip", ReadZipDirectory, false, {}},
        THostileArchive{
            "hostile/zip-long-name.zip", ReadZipDirectory, true, {{ThousandCharacters, 5}}},
        THostileArchive{"hostile/zip-control-name.zip", ReadZipDirectory, true, {ControlName}}),
    FileTestName<THostileArchive>);

// A file that is no archive does not open as an empty one: text, a picture
// and random bytes (tests/data/notarchives) fail with each reader that
// checks a signature, while the smallest real empty archives open empty.
INSTANTIATE_TEST_SUITE_P(
    Signatures, HostileArchiveTest,
    ::testing::Values(THostileArchive{"notarchives/text.txt", ReadLzhDirectory, false, {}},
                      THostileArchive{"notarchives/picture.png", ReadLzhDirectory, false, {}},
                      THostileArchive{"notarchives/random.bin", ReadLzhDirectory, false, {}},
                      THostileArchive{"lzh/empty.lzh", ReadLzhDirectory, true, {}},
                      THostileArchive{"notarchives/text.txt", ReadZooDirectory, false, {}},
                      THostileArchive{"notarchives/picture.png", ReadZooDirectory, false, {}},
                      THostileArchive{"notarchives/random.bin", ReadZooDirectory, false, {}},
                      THostileArchive{"hostile/zoo-no-members.zoo", ReadZooDirectory, true, {}},
                      THostileArchive{"notarchives/text.txt", ReadPakDirectory, false, {}},
                      THostileArchive{"notarchives/picture.png", ReadPakDirectory, false, {}},
                      THostileArchive{"notarchives/random.bin", ReadPakDirectory, false, {}},
                      THostileArchive{"pak/empty.pak", ReadPakDirectory, true, {}}),
    [](const auto& info) { return FileTestName(info) + "_" + std::to_string(info.index); });

// The front-ends rewrite the archives they read, so they take only a walk
// that reached the end: the same files, as their one reader ends its walk.
using TWalkEnd = TReadCode (*)(const TArchiveFile& file);

// Makes a plain function out of a format's reader. The archive types differ, so the readers cannot
// share one pointer type; passing the reader as a template argument builds it into the instance,
// which then fits TWalkEnd. TArchive comes first because the type of Read is written with it.
template <class TArchive, TArchive (*Read)(const TArchiveFile&)>
TReadCode WalkEnd(const TArchiveFile& file) {
    // The archive is a temporary, dropped here with its entries; only the code is copied out to
    // the test.
    return Read(file).Result.Code;
}

// Both template arguments are spelled out, since the file parameter gives the compiler nothing to
// deduce them from.
constexpr TWalkEnd Lzh = WalkEnd<TLzhArchive, ReadLzhArchive>;
constexpr TWalkEnd Zoo = WalkEnd<TZooArchive, ReadZooArchive>;
// PAK files go through the ARC reader, so a change to ReadArcArchive shows in the Pak rows.
constexpr TWalkEnd Pak = WalkEnd<TArcArchive, ReadArcArchive>;

// A row of the walk table. It has no members to compare, as the archive table above covers those
// for the same files.
struct THostileWalk {
    // Relative to tests/data/hostile, as the test adds that folder; the File of THostileArchive
    // starts one level higher.
    const char* File;
    TWalkEnd Walk;
    TReadCode Code;
};

void PrintTo(const THostileWalk& c, std::ostream* out) {
    *out << c.File;
}

// A fixture of its own, because TestWithParam is bound to one row type.
class HostileWalkTest : public ::testing::TestWithParam<THostileWalk> {};

// The code is finer than the bool of the directory readers: lzh-truncated-data gives true there,
// but Damaged here.
TEST_P(HostileWalkTest, EndsAsDamagedUnlessWhole) {
    // Kept in a named vector so that the bytes stay alive while the walk reads them from memory.
    const std::vector<std::byte> bytes =
        test::ReadBytes(TestDataPath(std::string("hostile/") + GetParam().File));
    // The in-memory file is gone at the end of this expression. That is late enough, as Walk hands
    // back a plain code and nothing that points into the file.
    EXPECT_EQ(GetParam().Walk(*TArchiveFile::InMemory(bytes)), GetParam().Code);
}

// Short names keep the rows narrow; NotThisFormat stands in just two rows and is spelled out
// there.
constexpr TReadCode Whole = TReadCode::Complete;
constexpr TReadCode Damaged = TReadCode::Damaged;

// Whole means that the walk reached the end, not that each field made sense:
// zoo-name-lengths-beyond-variable-part is Whole, while zoo-variable-part-beyond-file is Damaged,
// though both list the same member above. FileTestName builds the test's name from File alone, so
// a file can stand here only once; GoogleTest refuses a duplicate name within one instantiation.
INSTANTIATE_TEST_SUITE_P(
    FrontEnds, HostileWalkTest,
    ::testing::Values(THostileWalk{"lzh-truncated-header.lzh", Lzh, Damaged},
                      THostileWalk{"lzh-truncated-data.lzh", Lzh, Damaged},
                      THostileWalk{"lzh-size-beyond-file.lzh", Lzh, Damaged},
                      THostileWalk{"lzh-header-below-minimum.lzh", Lzh, Damaged},
                      THostileWalk{"lzh-level2-below-minimum.lzh", Lzh, Damaged},
                      THostileWalk{"lzh-name-length-beyond-header.lzh", Lzh, Damaged},
                      THostileWalk{"lzh-unknown-level.lzh", Lzh, Damaged},
                      THostileWalk{"lzh-extended-without-end-level1.lzh", Lzh, Damaged},
                      THostileWalk{"lzh-extended-without-end-level2.lzh", Lzh, Damaged},
                      THostileWalk{"lzh-end-marker-only.lzh", Lzh, Whole},
                      THostileWalk{"lzh-long-name.lzh", Lzh, Whole},
                      THostileWalk{"lzh-control-name.lzh", Lzh, Whole},
                      THostileWalk{"zoo-loop-to-itself.zoo", Zoo, Damaged},
                      THostileWalk{"zoo-loop-to-earlier.zoo", Zoo, Damaged},
                      THostileWalk{"zoo-truncated.zoo", Zoo, Damaged},
                      THostileWalk{"zoo-position-beyond-file.zoo", Zoo, Damaged},
                      THostileWalk{"zoo-negative-first-position.zoo", Zoo, Damaged},
                      THostileWalk{"zoo-variable-part-beyond-file.zoo", Zoo, Damaged},
                      THostileWalk{"zoo-too-short.zoo", Zoo, TReadCode::NotThisFormat},
                      THostileWalk{"zoo-no-members.zoo", Zoo, Whole},
                      THostileWalk{"zoo-name-lengths-beyond-variable-part.zoo", Zoo, Whole},
                      THostileWalk{"zoo-dos-name-unterminated.zoo", Zoo, Whole},
                      THostileWalk{"zoo-longest-name.zoo", Zoo, Whole},
                      THostileWalk{"zoo-control-name.zoo", Zoo, Whole},
                      THostileWalk{"pak-truncated-header.pak", Pak, Damaged},
                      THostileWalk{"pak-truncated-data.pak", Pak, Damaged},
                      THostileWalk{"pak-size-backwards.pak", Pak, Damaged},
                      THostileWalk{"pak-size-beyond-file.pak", Pak, Damaged},
                      THostileWalk{"pak-bad-marker.pak", Pak, Damaged},
                      THostileWalk{"pak-not-an-archive.pak", Pak, TReadCode::NotThisFormat},
                      THostileWalk{"pak-end-marker-only.pak", Pak, Whole},
                      THostileWalk{"pak-name-unterminated.pak", Pak, Whole},
                      THostileWalk{"pak-control-name.pak", Pak, Whole}),
    FileTestName<THostileWalk>);

} // namespace
} // namespace kestra
