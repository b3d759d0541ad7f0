// The LZH members lha_e reads: names at every header level, and the names
// lhasa extracts them under, checked against lhasa itself.

#include "tools/lha/lzhmembers.h"

#include "support/bytes.h"
#include "support/files.h"
#include "support/process.h"
#include "support/tempfolder.h"
#include "tools/zoo/zooarchive.h"

#include <gtest/gtest.h>

namespace kestra {
namespace {

using test::Le;
using test::ReadFile;
using test::RunProgram;
using test::TTempFolder;
using test::WriteFile;

// An extended header: its size (type, data and the next size), type, data.
std::string Extension(char type, const std::string& data) {
    // The three bytes added are the type and the two-byte size of the next header. For a folder
    // "DIR" with its 0xFF separator, four bytes of data give a size of 7.
    return Le(static_cast<std::uint32_t>(data.size() + 3), 2) + type + data;
}

// 9 September 2001, 12:00:00, packed as years since 1980, month, day and hour.
constexpr std::uint32_t DosNoon = (21u << 25) | (9u << 21) | (9u << 16) | (12u << 11);

// Puts the length and the sum of the bytes modulo 256 in front of the body; neither byte counts
// itself. The length is a single byte, so a body may have 255 bytes at most.
std::string Checked(const std::string& body) {
    int sum = 0;
    for (const char c : body) {
        sum += static_cast<unsigned char>(c);
    }
    return std::string(1, static_cast<char>(body.size())) + static_cast<char>(sum & 0xFF) + body;
}

// Levels 0 and 1 store the data behind the header; level 1 puts its
// extended headers between them and counts them in the stored size.
std::string ShortMember(int level, const std::string& name, const std::string& data,
                        char system = 0, const std::string& folder = "") {
    // At level 1 the size of the first extended header stands at the end of the basic header, so
    // substr(2) cuts it off here, and a zero size closes the chain. The folder "L1" with its
    // separator gives one type byte, three of data and two of the closing size: six bytes, the
    // same number the basic header announces.
    const std::string extensions =
        folder.empty() ? std::string() : Extension(2, folder).substr(2) + Le(0, 2);
    std::string body = "-lh0-" + Le(data.size() + extensions.size(), 4) + Le(data.size(), 4) +
                       Le(DosNoon, 4) + '\x20' + static_cast<char>(level) +
                       static_cast<char>(name.size()) + name + Le(ZooCrc(data), 2);
    if (level == 1) {
        body += system;
        body += folder.empty() ? Le(0, 2) : Le(static_cast<std::uint32_t>(folder.size() + 3), 2);
    }
    return Checked(body) + extensions + data;
}

// A level 2 member: name and folder exist only as extended headers, the time is in Unix seconds
// instead of DOS form, and no sum of the header is written.
std::string LongMember(const std::string& method, const std::string& name,
                       const std::string& folder, const std::string& data, char system) {
    std::string extensions;
    if (!name.empty()) {
        extensions += Extension(1, name);
    }
    if (!folder.empty()) {
        extensions += Extension(2, folder);
    }
    extensions += Le(0, 2);
    const std::string fixed = method + Le(data.size(), 4) + Le(data.size(), 4) +
                              Le(1'000'000'000, 4) + '\x20' + '\x02' + Le(ZooCrc(data), 2) + system;
    // The header size counts its own two bytes. For "IN.TXT" in "DIR" that is 2 + 22 fixed bytes +
    // 18 of extended headers, 42 in all; the data is not included.
    return Le(static_cast<std::uint32_t>(2 + fixed.size() + extensions.size()), 2) + fixed +
           extensions + data;
}

// Name is the stored path with slashes between its parts, and a folder ends in one.
struct TExpected {
    std::string Name;
    std::string LhasaName;
    bool IsFolder = false;
};

// Each of lhasa's rules, member by member: a name without small letters
// from DOS and the like is lower-cased, one from Unix or Windows is not.
TEST(LzhMembersTest, NamesAsStoredAndAsLhasaExtractsThem) {
    // Separators arrive as a backslash or as 0xFF and must both become slashes. Systems 0, M and 2
    // get lower case, U and w do not, and "Mixed.TXT" is kept even from M because it has small
    // letters. The rule looks at the whole path, so L1/IN.TXT changes in both parts. The zero byte
    // at the end closes the archive.
    const std::string archive =
        ShortMember(0, "README.TXT", "level 0\n") + ShortMember(0, "SUB\\FILE.TXT", "path\n") +
        ShortMember(1, "DOS.TXT", "dos\n", 'M') + ShortMember(1, "UNIX.TXT", "unix\n", 'U') +
        ShortMember(1, "OS2.TXT", "os2\n", '2') + ShortMember(1, "WIN.TXT", "win\n", 'w') +
        ShortMember(1, "Mixed.TXT", "mixed\n", 'M') +
        ShortMember(1, "IN.TXT", "folder ext\n", 'M', "L1\xFF") +
        LongMember("-lhd-", "", "DIR\xFF", "", 0) +
        LongMember("-lh0-", "IN.TXT", "DIR\xFF", "level 2\n", 0) +
        LongMember("-lh0-", "\xC3\x9C.TXT", "", "upper umlaut\n", 'U') + std::string(1, '\0');
    const std::vector<TExpected> expected{
        {"README.TXT", "readme.txt"}, {"SUB/FILE.TXT", "sub/file.txt"}, {"DOS.TXT", "dos.txt"},
        {"UNIX.TXT", "UNIX.TXT"},     {"OS2.TXT", "os2.txt"},           {"WIN.TXT", "WIN.TXT"},
        {"Mixed.TXT", "Mixed.TXT"},   {"L1/IN.TXT", "l1/in.txt"},       {"DIR/", "dir/", true},
        {"DIR/IN.TXT", "dir/in.txt"}, {"\xC3\x9C.TXT", "\xC3\x9C.TXT"}};
    TTempFolder folder;
    const std::string path = folder.File("t.lzh");
    WriteFile(path, archive);
    std::string error;
    const std::optional<std::vector<TLzhMember>> members = ReadLzhMembers(path, error);
    ASSERT_TRUE(members) << error;
    ASSERT_EQ(members->size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ((*members)[i].Name, expected[i].Name);
        EXPECT_EQ((*members)[i].LhasaName, expected[i].LhasaName);
        EXPECT_EQ((*members)[i].IsFolder, expected[i].IsFolder);
    }
    // Member 9 is "DIR/IN.TXT" of level 2: eight bytes of text, and a time that needs no
    // conversion from DOS form.
    EXPECT_EQ((*members)[9].Size, 8u);
    EXPECT_EQ((*members)[9].ModificationTime, 1'000'000'000);

    // The expected names above are only a claim until lhasa itself extracts the archive. A file
    // missing under its LhasaName reads as empty here and fails the same check.
    const test::TProgramRun run = RunProgram({"lhasa", "xqf", path}, folder.Path);
    EXPECT_EQ(run.Status, 0) << run.Output;
    for (const TLzhMember& member : *members) {
        if (!member.IsFolder) {
            EXPECT_FALSE(ReadFile(folder.File(member.LhasaName)).value_or("").empty())
                << member.Name;
        }
    }
}

// lha_e rewrites what it reads: an archive read only in part is refused.
TEST(LzhMembersTest, DamagedArchiveIsRefused) {
    TTempFolder folder;
    const std::string path = folder.File("t.lzh");
    std::string error;
    // The end mark alone is a valid archive without members, so the result is an empty list and
    // not a refusal.
    WriteFile(path, std::string(1, '\0'));
    const std::optional<std::vector<TLzhMember>> empty = ReadLzhMembers(path, error);
    ASSERT_TRUE(empty) << error;
    EXPECT_TRUE(empty->empty());
    const std::string member = ShortMember(1, "A.TXT", "data\n", 'M');
    // The header is whole but the last two of the five data bytes are gone.
    WriteFile(path, member.substr(0, member.size() - 2));
    EXPECT_FALSE(ReadLzhMembers(path, error));
    EXPECT_EQ(error, "a member is cut off");
    EXPECT_FALSE(ReadLzhMembers(folder.File("none.lzh"), error));
    EXPECT_EQ(error, "cannot be read");
}

TEST(LzhMembersTest, MatchesAsLhasaDoes) {
    struct {
        const char* Pattern;
        const char* Name;
        bool Matches;
    } const cases[] = {{"a*b.txt", "axxb.txt", true},
                       {"a*b.txt", "a*b.txt", true},
                       {"a?c", "abc", true},
                       {"[x].txt", "x.txt", false},
                       {"*", "", true},
                       {"a", "ab", false},
                       {"sub/*", "sub/deep/x", true},
                       {"x*", "y", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(LhasaMatches(c.Pattern, c.Name), c.Matches) << c.Pattern << " " << c.Name;
    }
}

} // namespace
} // namespace kestra
