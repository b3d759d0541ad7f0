/*
 * Checks the command lines that TLhArcObject writes, as text only; no archiver is run. Each row of
 * the table sets options on a new object, calls one command method, which returns the parts to add
 * to a script, and compares the script's text character by character. The rows concentrate on
 * options that influence each other, such as the two ways to ask for a move, and the destination
 * with its overwrite and subdirectory switches.
 */
#include "drivers/lharcobject.h"

#include "archivertest.h"

namespace kestra {
namespace {

using test::List1;
using test::List2;
using TCase = test::TLineCase<TLhArcObject>;

const std::string Archive = "/data/A.LZH";

// LHArc reads its names from standard input.
std::string From(const std::string& list) {
    // No quotes here: the sign has to reach the shell as a redirection and not as part of a word.
    return "<" + list;
}

void Defaults(TLhArcObject&) {}

void Compress(TLhArcObject& o, TCommandScript& s) {
    s.Add(o.CompressCommand(s, Archive, {List1()}, false));
}
// Uses a relative archive name where ExtractWhole has a full path, so the expected lines of the
// two differ in more than the list.
void Extract(TLhArcObject& o, TCommandScript& s) {
    s.Add(o.UncompressCommand(s, "A.LZH", TListRequest{List1()}));
}
void ExtractWhole(TLhArcObject& o, TCommandScript& s) {
    s.Add(o.UncompressCommand(s, Archive, std::nullopt));
}

class LhArcLineTest : public ::testing::TestWithParam<TCase> {};

TEST_P(LhArcLineTest, WritesTheLine) {
    test::ExpectLines(GetParam());
}

const std::vector<TCase>& Cases() {
    static const std::vector<TCase> cases = {
        // Compress: the command and its move forms, then the switches.
        {"compressWithDefaults", Defaults, Compress,
         "lha_e a  /data/A.LZH " + From(List1()) + "\n"},
        {"moveFilesMakesAddMove", [](TLhArcObject& o) { o.MoveFiles = true; }, Compress,
         "lha_e m /c  /data/A.LZH " + From(List1()) + "\n"},
        {"moveArgumentPutsMoveFirst", Defaults,
         [](TLhArcObject& o, TCommandScript& s) {
             // The argument alone puts m in front of the command word, which stays: "m a". The
             // MoveFiles option in the row above replaces a with "m /c" instead.
             s.Add(o.CompressCommand(s, Archive, {List2()}, true));
         },
         "lha_e m a  /data/A.LZH " + From(List2()) + "\n"},
        {"moveArgumentWithMoveFilesMovesOnce", [](TLhArcObject& o) { o.MoveFiles = true; },
         [](TLhArcObject& o, TCommandScript& s) {
             // When both ask for a move, the option's form wins and m is written once.
             s.Add(o.CompressCommand(s, Archive, {List2()}, true));
         },
         "lha_e m /c  /data/A.LZH " + From(List2()) + "\n"},
        {"freshen",
         [](TLhArcObject& o) {
             // The three flags choose a, f and u in that order; the next row has the third.
             o.CompType = {false, true, false};
         },
         Compress, "lha_e f  /data/A.LZH " + From(List1()) + "\n"},
        {"update",
         [](TLhArcObject& o) {
             o.CompType = {false, false, true};
         },
         Compress, "lha_e u  /data/A.LZH " + From(List1()) + "\n"},
        {"updateMoving",
         [](TLhArcObject& o) {
             // Moving replaces the u altogether, and without the /c that the add form gets.
             o.CompType = {false, false, true};
             o.MoveFiles = true;
         },
         Compress, "lha_e m  /data/A.LZH " + From(List1()) + "\n"},
        {"noCompressionType", [](TLhArcObject& o) { o.CompType = {}; }, Compress,
         "lha_e  /data/A.LZH " + From(List1()) + "\n"},
        {"recurseAndStorePaths",
         [](TLhArcObject& o) {
             // The first flag gives /r1 and the second the pair /x1 /l2, which has a blank of its
             // own in front.
             o.Recurse = {true, true};
         },
         Compress, "lha_e a /r1  /x1 /l2  /data/A.LZH " + From(List1()) + "\n"},
        {"storePathsBringsItsOwnLeadingBlank",
         [](TLhArcObject& o) {
             // That blank stays when /r1 is absent, hence the two blanks after the command word.
             o.Recurse = {false, true};
         },
         Compress, "lha_e a  /x1 /l2  /data/A.LZH " + From(List1()) + "\n"},
        {"workDirectoryDateAndStoreOnly",
         [](TLhArcObject& o) {
             // The work directory comes first, then /t and /z1. Its switch and path are quoted as
             // one word because of the blank in the path.
             o.WorkDir.Text = "/var/tmp/lha work";
             o.DateOfLatestFile = true;
             o.StoreFilesOnly = true;
         },
         Compress, "lha_e a '/w/var/tmp/lha work' /t /z1  /data/A.LZH " + From(List1()) + "\n"},
        {"oddNames", Defaults,
         [](TLhArcObject& o, TCommandScript& s) {
             // A name with both a leading dash and a blank gets "./" in front and quotes round the
             // whole.
             s.Add(o.CompressCommand(s, "-x y.lzh", {List1()}, false));
         },
         "lha_e a  './-x y.lzh' " + From(List1()) + "\n"},
        // Extract: destination, overwrite, newer files.
        {"extractListedWithDefaults", Defaults, Extract,
         "lha_e e /x1 /l2 /c1  A.LZH " + From(List1()) + "\n"},
        {"extractWholeArchive", Defaults, ExtractWhole, "lha_e e /x1 /l2 /c1  /data/A.LZH\n"},
        {"extractWithoutSubdirectories", [](TLhArcObject& o) { o.CreateSubdirectories = false; },
         Extract, "lha_e e /c1  A.LZH " + From(List1()) + "\n"},
        {"screenOverwriting",
         [](TLhArcObject& o) {
             // Output to the screen uses p in place of e and drops /x1 /l2, although
             // subdirectories are on by default. Overwriting adds /m1.
             o.extract = {false, true, false, true, false};
             o.OverwriteExisting = true;
         },
         Extract, "lha_e p /m1 /c1  A.LZH " + From(List1()) + "\n"},
        {"printerGoesToTheSpooler",
         [](TLhArcObject& o) {
             // The printer uses p as well, but its output is piped to lpr, after the list that is
             // read as input.
             o.extract = {false, false, true, true, false};
         },
         Extract, "lha_e p /c1  A.LZH " + From(List1()) + " | lpr\n"},
        {"secondPrinterPortGoesToTheSpoolerToo",
         [](TLhArcObject& o) {
             o.extract = {false, false, true, false, true};
             // Asking for newer files only is expressed by leaving /c1 out, so this line has no
             // switch at all.
             o.ExtractNewerOnly = true;
         },
         ExtractWhole, "lha_e p  /data/A.LZH | lpr\n"},
        {"noDestination", [](TLhArcObject& o) { o.extract = {}; }, ExtractWhole,
         "lha_e /c1  /data/A.LZH\n"},
        {"newerOnly", [](TLhArcObject& o) { o.ExtractNewerOnly = true; }, ExtractWhole,
         "lha_e e /x1 /l2  /data/A.LZH\n"},
        // View, list and the archive commands.
        {"viewListed", [](TLhArcObject& o) { o.OverwriteExisting = true; },
         [](TLhArcObject& o, TCommandScript& s) {
             // Viewing takes nothing from the extract options: OverwriteExisting is on, yet there
             // is no /m1, nor the /c1 of the screen line.
             s.Add(o.ViewFilesCommand(s, Archive, TListRequest{List1()}));
         },
         "lha_e p  /data/A.LZH " + From(List1()) + "\n"},
        {"viewWhole", Defaults,
         [](TLhArcObject& o, TCommandScript& s) {
             // Without a list there is no redirection, and the line ends with the archive name.
             s.Add(o.ViewFilesCommand(s, Archive, std::nullopt));
         },
         "lha_e p  /data/A.LZH\n"},
        {"list", Defaults,
         [](TLhArcObject& o, TCommandScript& s) { s.Add(o.ListCommand(s, "A.LZH")); },
         "lha_e v A.LZH\n"},
        {"extractAll", [](TLhArcObject& o) { o.OverwriteExisting = true; },
         [](TLhArcObject& o, TCommandScript& s) { s.Add(o.ExtractAllCommand(s, Archive)); },
         "lha_e e /data/A.LZH\n"},
        {"test", Defaults,
         [](TLhArcObject& o, TCommandScript& s) { s.Add(o.TestCommand(s, Archive)); },
         "lha_e t /data/A.LZH\n"},
        {"selfExtract", Defaults,
         [](TLhArcObject& o, TCommandScript& s) { s.Add(o.SelfExtractCommand(s, Archive)); },
         "lha_e s /data/A.LZH\n"},
        {"delete", Defaults,
         [](TLhArcObject& o, TCommandScript& s) { s.Add(o.DeleteCommand(s, Archive, {List1()})); },
         "lha_e d /data/A.LZH " + From(List1()) + "\n"},
    };
    return cases;
}

// The labels serve as test names, so a new row needs one that no other row has, without blanks or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Lines, LhArcLineTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.Label); });

} // namespace
} // namespace kestra
