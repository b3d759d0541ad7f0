// The LHArc, ZOO and PAK drivers' lines, as the shell hands their words to
// the front-ends, and what the front-ends read in them.

#include "tools/lha/lhaline.h"
#include "tools/pak/pakline.h"
#include "tools/zoo/zooline.h"

#include <gtest/gtest.h>

#include <cctype>

namespace kestra {
namespace {

using TWords = std::vector<std::string>;

// A line to be read and what must come of it. Words holds the line already split, so a single word
// may contain spaces, as "/w/var/tmp/lha work" does. A field that a case leaves out of Expected
// takes the line type's own default, so a switch that sets nothing shows up as a word with no
// field to match it.
template <class TLine> struct TLineCase {
    const char* Title;
    TWords Words;
    TLine Expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the title with a failing
// parameter; without it the parameter would be shown as raw bytes.
template <class TLine> std::ostream& operator<<(std::ostream& out, const TLineCase<TLine>& c) {
    return out << c.Title;
}

// A line that the parser must turn down. Error is the whole message, compared letter for letter,
// so a reworded message in a parser has to be changed here too.
struct TRefusedCase {
    const char* Title;
    TWords Words;
    const char* Error;
};

std::ostream& operator<<(std::ostream& out, const TRefusedCase& c) {
    return out << c.Title;
}

// GoogleTest takes only letters, digits and underscores in the name of a parameterized test, so
// everything else becomes an underscore: "remark without -c" gives "remark_without__c". Titles in
// one suite must still differ after that, or GoogleTest rejects the duplicate name.
std::string TitleOf(const char* title) {
    std::string name;
    for (const char* c = title; *c != '\0'; ++c) {
        // The cast keeps the argument in the range std::isalnum is defined for; a plain char may
        // be negative.
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    }
    return name;
}

// Generic, because each suite passes its own TestParamInfo type; all it asks of the parameter is a
// Title. The index is not part of the name, so nothing but the title tells two cases apart.
const auto CaseName = [](const auto& info) { return TitleOf(info.param.Title); };

// --- LHArc ------------------------------------------------------------------

using TLhaCase = TLineCase<TLhaLine>;
class LhaLineTest : public ::testing::TestWithParam<TLhaCase> {};

TEST_P(LhaLineTest, ReadsTheLine) {
    std::string error;
    const std::optional<TLhaLine> line = ParseLhaLine(GetParam().Words, error);
    // This has to be an ASSERT: the next line dereferences the optional, which is undefined when
    // the line was refused.
    ASSERT_TRUE(line) << error;
    // Comparing inside EXPECT_TRUE asks for no printer for the line type; a failure says that the
    // lines differ, not in which field.
    EXPECT_TRUE(*line == GetParam().Expected);
}

// An "m" by itself is an add of new or newer files with Move set; before another command it only
// sets Move, and that command picks the selection: "m a" keeps the default, "m f" gives
// NewerExisting. The digit behind a switch is part of it, as in "/x1" for KeepFolders, and "/l2"
// is accepted but sets no field. The value of "/w" is the rest of its word, spaces included. "/m1"
// on an extract means Overwrite, not Move. The archive name keeps a leading "./".
INSTANTIATE_TEST_SUITE_P(
    Lines, LhaLineTest,
    ::testing::Values(
        TLhaCase{
            "add", {"a", "/data/A.LZH"}, {.Action = TLhaAction::Add, .Archive = "/data/A.LZH"}},
        TLhaCase{"update",
                 {"u", "A.LZH"},
                 {.Action = TLhaAction::Add,
                  .Archive = "A.LZH",
                  .Selection = TLhaSelection::NewOrNewer}},
        TLhaCase{"freshen",
                 {"f", "A.LZH"},
                 {.Action = TLhaAction::Add,
                  .Archive = "A.LZH",
                  .Selection = TLhaSelection::NewerExisting}},
        TLhaCase{"move toggle with add: whatever the times",
                 {"m", "/c", "A.LZH"},
                 {.Action = TLhaAction::Add,
                  .Archive = "A.LZH",
                  .Selection = TLhaSelection::NewOrNewer,
                  .Move = true,
                  .IgnoreTimes = true}},
        TLhaCase{"move argument before add",
                 {"m", "a", "A.LZH"},
                 {.Action = TLhaAction::Add, .Archive = "A.LZH", .Move = true}},
        TLhaCase{"move argument before freshen",
                 {"m", "f", "A.LZH"},
                 {.Action = TLhaAction::Add,
                  .Archive = "A.LZH",
                  .Selection = TLhaSelection::NewerExisting,
                  .Move = true}},
        TLhaCase{"every compress switch",
                 {"a", "/r1", "/x1", "/l2", "/w/var/tmp/lha work", "/t", "/z1", "./-x y.lzh"},
                 {.Action = TLhaAction::Add,
                  .Archive = "./-x y.lzh",
                  .Recurse = true,
                  .KeepFolders = true,
                  .WorkFolder = "/var/tmp/lha work",
                  .LatestDate = true,
                  .Store = true}},
        TLhaCase{"extract with folders, whatever the times",
                 {"e", "/x1", "/l2", "/c1", "A.LZH"},
                 {.Action = TLhaAction::Extract,
                  .Archive = "A.LZH",
                  .IgnoreTimes = true,
                  .KeepFolders = true}},
        TLhaCase{"extract newer files, overwriting",
                 {"e", "/m1", "/data/A.LZH"},
                 {.Action = TLhaAction::Extract, .Archive = "/data/A.LZH", .Overwrite = true}},
        TLhaCase{"show",
                 {"p", "/m1", "/c1", "A.LZH"},
                 {.Action = TLhaAction::Show,
                  .Archive = "A.LZH",
                  .IgnoreTimes = true,
                  .Overwrite = true}},
        TLhaCase{"list", {"v", "A.LZH"}, {.Action = TLhaAction::List, .Archive = "A.LZH"}},
        TLhaCase{"test", {"t", "A.LZH"}, {.Action = TLhaAction::Test, .Archive = "A.LZH"}},
        TLhaCase{"delete", {"d", "A.LZH"}, {.Action = TLhaAction::Delete, .Archive = "A.LZH"}},
        TLhaCase{"self-extractor",
                 {"s", "A.LZH"},
                 {.Action = TLhaAction::SelfExtract, .Archive = "A.LZH"}}),
    CaseName);

class LhaRefusedLineTest : public ::testing::TestWithParam<TRefusedCase> {};

TEST_P(LhaRefusedLineTest, SaysWhy) {
    std::string error;
    // Both checks are EXPECTs, so a line that is wrongly accepted still shows what was left in
    // error.
    EXPECT_FALSE(ParseLhaLine(GetParam().Words, error));
    EXPECT_EQ(error, GetParam().Error);
}

// The message quotes the offending word in front of its reason. A switch in first place is not
// skipped in search of a command: "/c1", known behind a command, is refused there. "/w" with
// nothing after it counts as unknown, since it names no folder. A command alone is reported as a
// missing archive.
INSTANTIATE_TEST_SUITE_P(
    Lines, LhaRefusedLineTest,
    ::testing::Values(TRefusedCase{"no destination chosen",
                                   {"/c1", "/data/A.LZH"},
                                   "/c1: the line begins with a switch; no command is given."},
                      TRefusedCase{"unknown switch", {"a", "/q1", "A.LZH"}, "/q1: unknown switch."},
                      TRefusedCase{
                          "empty work folder", {"a", "/w", "A.LZH"}, "/w: unknown switch."},
                      TRefusedCase{"unknown command", {"k", "A.LZH"}, "k: unknown command."},
                      TRefusedCase{"no archive", {"a"}, "give a command and an archive."}),
    CaseName);

// --- ZOO --------------------------------------------------------------------

using TZooCase = TLineCase<TZooLine>;
class ZooLineTest : public ::testing::TestWithParam<TZooCase> {};

TEST_P(ZooLineTest, ReadsTheLine) {
    std::string error;
    const std::optional<TZooLine> line = ParseZooLine(GetParam().Words, error);
    ASSERT_TRUE(line) << error;
    EXPECT_TRUE(*line == GetParam().Expected);
}

// Expected on the add lines that lack the modifier "f": those ask for compression and do not get
// it. With "f" the user asked for stored files, and there is nothing to tell.
const std::string Uncompressed =
    "the files are stored without compression: Kestra's ZOO writer does not compress.";
// Expected when an add line has no "P", as in "auI:f".
const std::string Unpacked =
    "without P, ZOO would keep what it replaces or deletes as deleted entries; Kestra's ZOO "
    "writer rewrites the archive without them.";

// The first word is a command letter with its modifiers run together. In "aunI:P", "u" sets
// OnlyExisting, "n" OnlyNew, "I" NamesOnInput, and ":" goes with KeepFolders = false. The letter's
// place matters: "P" behind "a" only silences the packing notice, while "PM" is the Pack command,
// whose "M" yields a notice and leaves Move unset. A "p" behind "x" turns Extract into Show.
// Member names lose a leading "./", so "./-rf" is "-rf"; quotes, "$HOME" and "*" pass through
// unchanged.
INSTANTIATE_TEST_SUITE_P(
    Lines, ZooLineTest,
    ::testing::Values(
        TZooCase{"add",
                 {"aI:P", "/data/A.ZOO"},
                 {.Action = TZooAction::Add,
                  .Archive = "/data/A.ZOO",
                  .NamesOnInput = true,
                  .KeepFolders = false,
                  .Notices = {Uncompressed}}},
        TZooCase{"add and move",
                 {"aI:PM", "A.ZOO"},
                 {.Action = TZooAction::Add,
                  .Archive = "A.ZOO",
                  .NamesOnInput = true,
                  .KeepFolders = false,
                  .Move = true,
                  .Notices = {Uncompressed}}},
        TZooCase{"freshen, stored, not packed",
                 {"auI:f", "A.ZOO"},
                 {.Action = TZooAction::Add,
                  .Archive = "A.ZOO",
                  .NamesOnInput = true,
                  .OnlyExisting = true,
                  .KeepFolders = false,
                  .Store = true,
                  .Notices = {Unpacked}}},
        TZooCase{"update",
                 {"aunI:P", "A.ZOO"},
                 {.Action = TZooAction::Add,
                  .Archive = "A.ZOO",
                  .NamesOnInput = true,
                  .OnlyExisting = true,
                  .OnlyNew = true,
                  .KeepFolders = false,
                  .Notices = {Uncompressed}}},
        TZooCase{"extract names as the shell handed them",
                 {"xS", "A.ZOO", "a.txt", "./-rf", "it's", "$HOME"},
                 {.Action = TZooAction::Extract,
                  .Archive = "A.ZOO",
                  .Names = {"a.txt", "-rf", "it's", "$HOME"},
                  .Supersede = true}},
        TZooCase{
            "extract every member, overwriting",
            {"xO", "A.ZOO", "*"},
            {.Action = TZooAction::Extract, .Archive = "A.ZOO", .Names = {"*"}, .Overwrite = true}},
        TZooCase{"extract to the screen",
                 {"xSp", "A.ZOO"},
                 {.Action = TZooAction::Show, .Archive = "A.ZOO", .Supersede = true}},
        TZooCase{"show",
                 {"p", "A.ZOO", "b"},
                 {.Action = TZooAction::Show, .Archive = "A.ZOO", .Names = {"b"}}},
        TZooCase{"list with comments",
                 {"VC", "A.ZOO"},
                 {.Action = TZooAction::List, .Archive = "A.ZOO"}},
        TZooCase{"test", {"-test", "A.ZOO"}, {.Action = TZooAction::Test, .Archive = "A.ZOO"}},
        TZooCase{
            "comment", {"-comment", "A.ZOO"}, {.Action = TZooAction::Comment, .Archive = "A.ZOO"}},
        TZooCase{"delete",
                 {"DPI", "A.ZOO"},
                 {.Action = TZooAction::Delete, .Archive = "A.ZOO", .NamesOnInput = true}},
        TZooCase{"no compression type: pack",
                 {"PM", "A.ZOO"},
                 {.Action = TZooAction::Pack,
                  .Archive = "A.ZOO",
                  .Notices = {"M: packing moves no files."}}}),
    CaseName);

class ZooRefusedLineTest : public ::testing::TestWithParam<TRefusedCase> {};

TEST_P(ZooRefusedLineTest, SaysWhy) {
    std::string error;
    EXPECT_FALSE(ParseZooLine(GetParam().Words, error));
    EXPECT_EQ(error, GetParam().Error);
}

// The message for a bad modifier gives both the whole word and the letter, so "aI:h" points at
// 'h'. "f" is a modifier behind "a" but no command by itself, unlike "P", which then means pack.
// "xS" is a good command and fails only for want of an archive.
INSTANTIATE_TEST_SUITE_P(
    Lines, ZooRefusedLineTest,
    ::testing::Values(
        TRefusedCase{"unknown modifier", {"aI:h", "A.ZOO"}, "aI:h: unknown modifier 'h'."},
        TRefusedCase{"no compression type, stored", {"f", "A.ZOO"}, "f: unknown command."},
        TRefusedCase{"no archive", {"xS"}, "give a command and an archive."}),
    CaseName);

// --- PAK --------------------------------------------------------------------

using TPakCase = TLineCase<TPakLine>;
class PakLineTest : public ::testing::TestWithParam<TPakCase> {};

TEST_P(PakLineTest, ReadsTheLine) {
    std::string error;
    const std::optional<TPakLine> line = ParsePakLine(GetParam().Words, error);
    ASSERT_TRUE(line) << error;
    EXPECT_TRUE(*line == GetParam().Expected);
}

// "@l" becomes ListFile "l", without the at sign, while "*" for every member leaves ListFile
// unset, just as no name at all does. "/WO", "/WA" and "/WN" choose Older, Always and Never; "/WP"
// leaves Overwrite at its default. Values behind "/G=" and "/T=" run to the end of the word. "/R"
// and "/H" only add notices, in the order of the switches, and the text for "/R" differs between
// adding and listing. Command letters differ in what they need: "r" wants "-c" before the archive,
// "c" wants "/EXE", here after it.
INSTANTIATE_TEST_SUITE_P(
    Lines, PakLineTest,
    ::testing::Values(
        TPakCase{"add and move",
                 {"A", "/WP", "/M", "/data/A.PAK", "@/run/k/~qorinc1.tmp"},
                 {.Action = TPakAction::Add,
                  .Archive = "/data/A.PAK",
                  .ListFile = "/run/k/~qorinc1.tmp",
                  .Move = true}},
        TPakCase{"move argument before add",
                 {"m", "A", "/WO", "A.PAK", "@l"},
                 {.Action = TPakAction::Add,
                  .Archive = "A.PAK",
                  .ListFile = "l",
                  .Overwrite = TPakOverwrite::Older,
                  .Move = true}},
        TPakCase{"update, replacing always",
                 {"U", "/WA", "A.PAK", "@l"},
                 {.Action = TPakAction::Add,
                  .Archive = "A.PAK",
                  .ListFile = "l",
                  .Selection = TPakSelection::NewOrNewer,
                  .Overwrite = TPakOverwrite::Always}},
        TPakCase{"freshen, never replacing",
                 {"F", "/WN", "A.PAK", "@l"},
                 {.Action = TPakAction::Add,
                  .Archive = "A.PAK",
                  .ListFile = "l",
                  .Selection = TPakSelection::NewerExisting,
                  .Overwrite = TPakOverwrite::Never}},
        TPakCase{"every compress switch",
                 {"A", "/G=pa ss", "/WP", "/T=/var/my tmp", "/R", "/H", "/L", "/I", "/PATH",
                  "./-x.pak", "@l"},
                 {.Action = TPakAction::Add,
                  .Archive = "./-x.pak",
                  .ListFile = "l",
                  .Password = "pa ss",
                  .WorkFolder = "/var/my tmp",
                  .LatestDate = true,
                  .Recurse = true,
                  .KeepFolders = true,
                  .Notices = {"/R: ARC archives keep no comments, so none are written.",
                              "/H: ARC archives keep no comments, so none are written."}}},
        TPakCase{"extract with every switch",
                 {"E", "/WA", "/PATH", "/M", "/G=pw", "A.PAK", "@l"},
                 {.Action = TPakAction::Extract,
                  .Archive = "A.PAK",
                  .ListFile = "l",
                  .Overwrite = TPakOverwrite::Always,
                  .Move = true,
                  .Password = "pw",
                  .KeepFolders = true}},
        TPakCase{"extract every member",
                 {"E", "/WP", "/data/A.PAK", "*"},
                 {.Action = TPakAction::Extract, .Archive = "/data/A.PAK"}},
        TPakCase{"extract every member, for a scan",
                 {"e", "/data/A.PAK"},
                 {.Action = TPakAction::Extract, .Archive = "/data/A.PAK"}},
        TPakCase{"show to the printer",
                 {"P", "/WP", "A.PAK", "*"},
                 {.Action = TPakAction::Show, .Archive = "A.PAK"}},
        TPakCase{"list with comments",
                 {"V", "/R", "A.PAK"},
                 {.Action = TPakAction::List,
                  .Archive = "A.PAK",
                  .Notices = {"/R: ARC archives keep no comments, so there are none to show."}}},
        TPakCase{"test", {"T", "A.PAK"}, {.Action = TPakAction::Test, .Archive = "A.PAK"}},
        TPakCase{"delete",
                 {"D", "A.PAK", "@l"},
                 {.Action = TPakAction::Delete, .Archive = "A.PAK", .ListFile = "l"}},
        TPakCase{
            "comment", {"r", "-c", "A.PAK"}, {.Action = TPakAction::Comment, .Archive = "A.PAK"}},
        TPakCase{"self-extractor",
                 {"c", "A.PAK", "/EXE"},
                 {.Action = TPakAction::SelfExtract, .Archive = "A.PAK"}}),
    CaseName);

class PakRefusedLineTest : public ::testing::TestWithParam<TRefusedCase> {};

TEST_P(PakRefusedLineTest, SaysWhy) {
    std::string error;
    EXPECT_FALSE(ParsePakLine(GetParam().Words, error));
    EXPECT_EQ(error, GetParam().Error);
}

// "c" and "r" are accepted above with "/EXE" and "-c"; here the same commands without them must be
// refused, not read as something else. The name without an extension is turned down because arc
// would add ".arc" and so work on another file than the one named. In "A @l" the list file must
// not be taken for the archive.
INSTANTIATE_TEST_SUITE_P(
    Lines, PakRefusedLineTest,
    ::testing::Values(
        TRefusedCase{"no destination chosen",
                     {"/WP", "/data/A.PAK", "*"},
                     "/WP: the line begins with a switch; no command is given."},
        TRefusedCase{"conversion",
                     {"c", "A.PAK"},
                     "c: only a self-extracting program (c ARCHIVE /EXE) is known."},
        TRefusedCase{
            "remark without -c", {"r", "A.PAK"}, "r: only comments (r -c ARCHIVE) are known."},
        TRefusedCase{"unknown switch", {"A", "/Q", "A.PAK", "@l"}, "/Q: unknown switch."},
        TRefusedCase{"archive without an extension",
                     {"V", "/data/ARCHIVE"},
                     "/data/ARCHIVE: arc would look for /data/ARCHIVE.arc; name the archive "
                     "with an extension."},
        TRefusedCase{"no archive", {"A", "@l"}, "no archive named."}),
    CaseName);

} // namespace
} // namespace kestra
