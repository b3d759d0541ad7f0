/*
 * Compares the shell command lines that TPakObject produces with exact expected text. Each case
 * names a function that sets options on the driver, a function that adds one command to a script,
 * and the text that must result. Cases whose line carries a password switch have a further list
 * with the password. Most cases change one option from the defaults, so the expected text shows
 * what that option adds and where. Spacing and the final newline count as part of the result.
 */
#include "drivers/pakobject.h"

#include "archivertest.h"

namespace kestra {
namespace {

using test::List1;
using test::List2;
using test::Password1;
using TCase = test::TLineCase<TPakObject>;

const std::string Archive = "/data/A.PAK";

// Leaves the driver as constructed: command letter A when compressing, E when extracting, and /WP
// for overwriting.
void Defaults(TPakObject&) {}

// The final false is the move argument; the cases that need it true call CompressCommand
// themselves.
void Compress(TPakObject& o, TCommandScript& s) {
    s.Add(o.CompressCommand(s, Archive, {List1()}, false));
}
// Uses a bare archive name where the other helpers pass a full path, so the cases also show that
// the name reaches the line as given.
void Extract(TPakObject& o, TCommandScript& s) {
    s.Add(o.UncompressCommand(s, "A.PAK", TListRequest{List1()}));
}
// Passing no list asks for the whole archive. The line then ends in '*', quoted so that the shell
// hands it to pak unexpanded.
void ExtractWhole(TPakObject& o, TCommandScript& s) {
    s.Add(o.UncompressCommand(s, Archive, std::nullopt));
}
void View(TPakObject& o, TCommandScript& s) {
    s.Add(o.ViewFilesCommand(s, Archive, TListRequest{List1()}));
}

class PakLineTest : public ::testing::TestWithParam<TCase> {};

TEST_P(PakLineTest, WritesTheLine) {
    test::ExpectLines(GetParam());
}

// The options are followed by two blanks before the archive name in most lines, and that spacing
// is compared too. A change to how the driver joins its parts will therefore show up in many cases
// at once.
const std::vector<TCase>& Cases() {
    static const std::vector<TCase> cases = {
        // Compress.
        {"compressWithDefaults", Defaults, Compress, "pak A /WP  /data/A.PAK @" + List1() + "\n"},
        {"moveFiles", [](TPakObject& o) { o.MoveFiles = true; }, Compress,
         "pak A /WP /M  /data/A.PAK @" + List1() + "\n"},
        {"moveArgumentPutsMoveFirst", Defaults,
         [](TPakObject& o, TCommandScript& s) {
             // With the argument alone, the move is a separate "m" in front of the command letter.
             // List2 is used here, so the line must name the list that was passed.
             s.Add(o.CompressCommand(s, Archive, {List2()}, true));
         },
         "pak m A /WP  /data/A.PAK @" + List2() + "\n"},
        {"moveArgumentWithMoveFiles", [](TPakObject& o) { o.MoveFiles = true; },
         [](TPakObject& o, TCommandScript& s) {
             // When the MoveFiles option is on as well, the line has only the /M switch and the
             // leading "m" is gone, so the move is not requested twice.
             s.Add(o.CompressCommand(s, Archive, {List2()}, true));
         },
         "pak A /WP /M  /data/A.PAK @" + List2() + "\n"},
        {"updateIsTestedBeforeFreshen",
         [](TPakObject& o) {
             // The flags stand for A, F and U in that order. With both F and U set the line gets
             // U, so the third flag is looked at before the second.
             o.CompType = {false, true, true};
         },
         Compress, "pak U /WP  /data/A.PAK @" + List1() + "\n"},
        {"freshen",
         [](TPakObject& o) {
             o.CompType = {false, true, false};
         },
         Compress, "pak F /WP  /data/A.PAK @" + List1() + "\n"},
        {"noCommandLetter", [](TPakObject& o) { o.CompType = {}; }, Compress,
         "pak /WP  /data/A.PAK @" + List1() + "\n"},
        {"firstOverwriteChoiceWins",
         [](TPakObject& o) {
             // The four flags give /WA, /WO, /WP and /WN in that order. With the second and fourth
             // set, the line gets /WO alone.
             o.CompOverwrite = {false, true, false, true};
         },
         Compress, "pak A /WO  /data/A.PAK @" + List1() + "\n"},
        {"writeOverAlways",
         [](TPakObject& o) {
             o.CompOverwrite = {true, false, false, false};
         },
         Compress, "pak A /WA  /data/A.PAK @" + List1() + "\n"},
        {"neverWriteOver",
         [](TPakObject& o) {
             // Only the last flag is set, so this is the case that reaches /WN.
             o.CompOverwrite = {false, false, false, true};
         },
         Compress, "pak A /WN  /data/A.PAK @" + List1() + "\n"},
        {"noOverwriteChoice", [](TPakObject& o) { o.CompOverwrite = {}; }, Compress,
         "pak A  /data/A.PAK @" + List1() + "\n"},
        {"passwordBeforeOverwrite",
         [](TPakObject& o) { o.CompPassword = true; },
         Compress,
         "pak A /G=" + Password1 + " /WP  /data/A.PAK @" + List1() + "\n",
         {"pw"}},
        {"workDirectory", [](TPakObject& o) { o.WorkDir.Text = "/tmp"; }, Compress,
         "pak A /WP /T=/tmp  /data/A.PAK @" + List1() + "\n"},
        {"workDirectoryWithABlank", [](TPakObject& o) { o.WorkDir.Text = "/var/my tmp"; }, Compress,
         "pak A /WP '/T=/var/my tmp'  /data/A.PAK @" + List1() + "\n"},
        {"commentsDateAndRecursion",
         [](TPakObject& o) {
             // These four flags yield five switches, /R /H /L /I /PATH, in the driver's own order
             // and not in the order of assignment.
             o.CommentAddedFiles = true;
             o.CommentArchiveFile = true;
             o.DateOfLatestFile = true;
             o.RecurseSubdirectories = true;
         },
         Compress, "pak A /WP /R /H /L /I /PATH  /data/A.PAK @" + List1() + "\n"},
        // Extract.
        {"extractListedWithDefaults", Defaults, Extract, "pak E /WP  A.PAK @" + List1() + "\n"},
        {"extractWholeArchive", Defaults, ExtractWhole, "pak E /WP  /data/A.PAK '*'\n"},
        {"screen",
         [](TPakObject& o) {
             // The first three flags choose the destination: E for the first, P for the second,
             // and P piped to lpr for the third. The fourth keeps its default of true.
             o.extract = {false, true, false, true, false};
         },
         Extract, "pak P /WP  A.PAK @" + List1() + "\n"},
        {"printerGoesToTheSpooler",
         [](TPakObject& o) {
             // Same command letter as for the screen; only the pipe to lpr after the file list
             // tells the two apart.
             o.extract = {false, false, true, true, false};
         },
         Extract, "pak P /WP  A.PAK @" + List1() + " | lpr\n"},
        {"printerWithoutPortGoesToTheSpoolerToo",
         [](TPakObject& o) {
             // Clearing the fourth flag as well changes nothing: the output still goes to lpr. The
             // pipe also has to follow the quoted '*' of a whole archive.
             o.extract = {false, false, true, false, false};
         },
         ExtractWhole, "pak P /WP  /data/A.PAK '*' | lpr\n"},
        {"noDestination", [](TPakObject& o) { o.extract = {}; }, ExtractWhole,
         "pak /WP  /data/A.PAK '*'\n"},
        {"pathsMoveAndPassword",
         [](TPakObject& o) {
             // When extracting, the password switch comes last, after /WA /PATH /M, whereas when
             // compressing it stands before the overwrite switch.
             o.UncompOverwrite = {true, false, false, false};
             o.CreateSubdirectories = true;
             o.UncompMoveFiles = true;
             o.UncompPassword = true;
         },
         Extract,
         "pak E /WA /PATH /M /G=" + Password1 + "  A.PAK @" + List1() + "\n",
         {"pw"}},
        {"compressPasswordNotAskedWhenExtracting", [](TPakObject& o) { o.CompPassword = true; },
         ExtractWhole, "pak E /WP  /data/A.PAK '*'\n"},
        // View: only the compress-side password.
        {"viewListed", [](TPakObject& o) { o.UncompPassword = true; }, View,
         "pak P  /data/A.PAK @" + List1() + "\n"},
        {"viewWhole", Defaults,
         [](TPakObject& o, TCommandScript& s) {
             // The whole archive is viewed with the same '*' as when extracting, but without an
             // overwrite switch.
             s.Add(o.ViewFilesCommand(s, Archive, std::nullopt));
         },
         "pak P  /data/A.PAK '*'\n"},
        {"viewWithPassword",
         [](TPakObject& o) { o.CompPassword = true; },
         View,
         "pak P /G=" + Password1 + "  /data/A.PAK @" + List1() + "\n",
         {"pw"}},
        // Listing and the archive commands.
        {"list", Defaults,
         [](TPakObject& o, TCommandScript& s) { s.Add(o.ListCommand(s, "A.PAK")); },
         "pak V  A.PAK\n"},
        {"listWithComments", [](TPakObject& o) { o.ViewComments = true; },
         [](TPakObject& o, TCommandScript& s) { s.Add(o.ListCommand(s, "A.PAK")); },
         "pak V /R A.PAK\n"},
        {"extractAll", [](TPakObject& o) { o.UncompPassword = true; },
         [](TPakObject& o, TCommandScript& s) { s.Add(o.ExtractAllCommand(s, Archive)); },
         "pak e /data/A.PAK\n"},
        {"test", Defaults,
         [](TPakObject& o, TCommandScript& s) { s.Add(o.TestCommand(s, Archive)); },
         "pak T /data/A.PAK\n"},
        {"comment", Defaults,
         [](TPakObject& o, TCommandScript& s) { s.Add(o.CommentCommand(s, Archive)); },
         "pak r -c /data/A.PAK\n"},
        {"selfExtract", Defaults,
         [](TPakObject& o, TCommandScript& s) { s.Add(o.SelfExtractCommand(s, Archive)); },
         "pak c /data/A.PAK /EXE\n"},
        {"delete", Defaults,
         [](TPakObject& o, TCommandScript& s) { s.Add(o.DeleteCommand(s, Archive, {List1()})); },
         "pak D /data/A.PAK @" + List1() + "\n"},
    };
    return cases;
}

// Labels become part of the test names, so each must be unique and made of letters and digits
// only.
INSTANTIATE_TEST_SUITE_P(Lines, PakLineTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.Label); });

} // namespace
} // namespace kestra
