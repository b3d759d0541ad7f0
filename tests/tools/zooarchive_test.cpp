// Kestra's ZOO writer: what it writes, ZOO 2.x as lsar, unar and Kestra's
// own reader read it, and the names it refuses.

#include "tools/zoo/zooarchive.h"

#include "formats/archivefile.h"
#include "formats/zooreader.h"
#include "support/files.h"
#include "support/process.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <span>

namespace kestra {
namespace {

using test::ReadFile;
using test::RunProgram;
using test::TTempFolder;
using test::WriteFile;

struct TFile {
    std::string Name;
    std::string Data;
};

// 7 is odd and the cast keeps i * 7 modulo 256, so all 256 byte values occur: i = 37 gives 259,
// stored as 3. NUL comes at i = 0, 256 and 512.
std::string Binary() {
    std::string bytes;
    for (int i = 0; i < 600; ++i) {
        bytes += static_cast<char>(i * 7);
    }
    return bytes;
}

// A plain member, then the awkward cases: a name that looks like an option and holds shell
// characters, UTF-8, nested folders with binary data, no data at all, and a name of 254 bytes, the
// longest that ZooNameProblem() accepts.
const std::vector<TFile> Files{{"plain.txt", "hello\n"},
                               {"-lead 'q' $x.txt", "lead\n"},
                               {"\xC3\xBCn\xC3\xAF \xE2\x82\xAC.txt", "unicode\n"},
                               {"sub dir/deeper/in.bin", Binary()},
                               {"empty", ""},
                               {std::string(254, 'n'), "long\n"}};

// ReadsBackWhatItWrote expects exactly this value back. DOS-style times count seconds in steps of
// two, so an odd value could not come back unchanged.
constexpr std::time_t Noon = 1'000'000'000; // an even second

// A failed Finish() becomes an empty string here, so it shows only in what the caller checks of
// the bytes.
std::string Written(const std::vector<TFile>& files) {
    TZooWriter writer;
    for (const TFile& file : files) {
        writer.Add(file.Name, file.Data, Noon, 0640);
    }
    return writer.Finish().value_or("");
}

// EXPECT rather than ASSERT, as the ASSERT macros need a function returning void; after a failure
// the test goes on with the entries that were read.
TZooArchive Parsed(const std::string& bytes) {
    TZooArchive archive = ReadZooArchive(bytes);
    EXPECT_TRUE(archive.Result.IsComplete()) << archive.Result.Message;
    return archive;
}

TEST(ZooArchiveTest, CrcIsArcsCrc16) {
    EXPECT_EQ(ZooCrc("123456789"), 0xBB3D);
    // The second argument carries on an earlier checksum, so data fed in pieces must give the
    // value of the whole.
    EXPECT_EQ(ZooCrc("56789", ZooCrc("1234")), 0xBB3D);
}

TEST(ZooArchiveTest, ReadsBackWhatItWrote) {
    const std::string bytes = Written(Files);
    const TZooArchive archive = Parsed(bytes);
    // ASSERT, since the loop indexes both lists by i.
    ASSERT_EQ(archive.Entries.size(), Files.size());
    for (std::size_t i = 0; i < Files.size(); ++i) {
        const TZooEntry& entry = archive.Entries[i];
        EXPECT_EQ(entry.Name, Files[i].Name);
        EXPECT_EQ(entry.OriginalSize, Files[i].Data.size());
        // The data is stored uncompressed: the archive's own bytes at DataPosition must equal the
        // file's.
        EXPECT_EQ(bytes.substr(entry.DataPosition, entry.StoredSize), Files[i].Data);
        EXPECT_EQ(entry.ModificationTime, Noon);
        EXPECT_FALSE(entry.IsDeleted);
        EXPECT_TRUE(CommentOf(bytes, entry).empty());
    }
}

// lsar finds every member sound (the members' CRCs), unar extracts the
// same bytes under the same names, and Kestra's pane reader lists them.
TEST(ZooArchiveTest, OthersReadWhatItWrote) {
    TTempFolder folder;
    const std::string path = folder.File("w.zoo");
    WriteFile(path, Written(Files));
    const test::TProgramRun tested = RunProgram({"lsar", "-t", path}, folder.Path);
    EXPECT_EQ(tested.Status, 0) << tested.Output;
    // -D stops unar from wrapping the files in a folder of its own, so they land directly under
    // out; -e sets the encoding of the names instead of leaving unar to guess it.
    const test::TProgramRun extracted = RunProgram(
        {"unar", "-q", "-D", "-e", "UTF-8", "-o", folder.File("out"), path}, folder.Path);
    EXPECT_EQ(extracted.Status, 0) << extracted.Output;
    for (const TFile& file : Files) {
        EXPECT_EQ(ReadFile(folder.File("out/" + file.Name)), file.Data) << file.Name;
    }

    const std::string bytes = ReadFile(path).value_or("");
    const auto file = TArchiveFile::InMemory(std::as_bytes(std::span(bytes)));
    TArchiveMembers members;
    EXPECT_TRUE(ReadZooDirectory(*file, members));
    ASSERT_EQ(members.size(), Files.size());
    for (std::size_t i = 0; i < Files.size(); ++i) {
        EXPECT_EQ(members[i].Name, Files[i].Name);
        EXPECT_EQ(members[i].Size, Files[i].Data.size());
    }
}

// A rewrite keeps the members it is told to keep, bytes and comments as
// they were, or with a new comment; the archive's own comment stays.
TEST(ZooArchiveTest, KeepsMembersWithTheirComments) {
    const std::string first = Written({{"a.txt", "a\n"}, {"b.txt", "b\n"}, {"c.txt", "c\n"}});
    const TZooArchive old = Parsed(first);
    // An entry's positions refer to the bytes it was parsed from, so old goes with first, and kept
    // with second below.
    TZooWriter commented(&old, first);
    commented.Keep(old.Entries[0], std::string("note on a"));
    commented.Keep(old.Entries[2]);
    const std::string second = commented.Finish().value_or("");
    const TZooArchive kept = Parsed(second);

    TZooWriter again(&kept, second);
    // Kept in reverse to show that members follow the order of the calls. a.txt gets no comment
    // argument this time, so its note must come from second.
    again.Keep(kept.Entries[1]);
    again.Keep(kept.Entries[0]);
    again.Add("d.txt", "d\n", Noon, 0644);
    const std::string third = again.Finish().value_or("");
    const TZooArchive last = Parsed(third);
    ASSERT_EQ(last.Entries.size(), 3u);
    EXPECT_EQ(last.Entries[0].Name, "c.txt");
    EXPECT_EQ(last.Entries[1].Name, "a.txt");
    EXPECT_EQ(CommentOf(third, last.Entries[1]), "note on a");
    EXPECT_EQ(third.substr(last.Entries[1].DataPosition, 2), "a\n");
    EXPECT_EQ(last.Entries[2].Name, "d.txt");

    TTempFolder folder;
    WriteFile(folder.File("k.zoo"), third);
    const test::TProgramRun listed = RunProgram({"lsar", "-l", "k.zoo"}, folder.Path);
    EXPECT_NE(listed.Output.find("File comment: note on a"), std::string::npos) << listed.Output;
}

// Removing the last member leaves an archive, not a file that is none.
TEST(ZooArchiveTest, KeepingNothingLeavesAnEmptyArchive) {
    const std::string first = Written({{"a.txt", "a\n"}});
    const TZooArchive old = Parsed(first);
    TZooWriter emptied(&old, first);
    EXPECT_TRUE(Parsed(emptied.Finish().value_or("")).Entries.empty());
}

TEST(ZooArchiveTest, NamesItCannotHold) {
    // The limit holds for the name and the folder apart: this path has 258 bytes in all and is
    // still accepted.
    EXPECT_FALSE(ZooNameProblem("sub/" + std::string(254, 'x')));
    EXPECT_EQ(ZooNameProblem(std::string(255, 'x')),
              "a ZOO archive holds names and folders of at most 254 bytes");
    EXPECT_EQ(ZooNameProblem(std::string(255, 'x') + "/a"),
              "a ZOO archive holds names and folders of at most 254 bytes");
    EXPECT_EQ(ZooNameProblem("folder/"), "a member needs a file name");
    // The explicit length of 3 keeps the NUL and the b; from the literal alone the string would
    // end after the a.
    EXPECT_EQ(ZooNameProblem(std::string("a\0b", 3)), "a name cannot hold a NUL");
}

} // namespace
} // namespace kestra
