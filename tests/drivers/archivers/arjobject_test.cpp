/*
 * Checks the arj command lines that TArjObject writes, first as text and then by running them. For
 * the text, each table row sets options on a new object, lets one or more command methods add
 * parts to a script, and compares the whole result. The run tests need arj installed: they
 * compress three files from one folder, extract them into another and compare the contents.
 * Passwords stay out of the lines, which name a shell variable instead, and RunScript sets those
 * variables before it starts the shell.
 */
#include "drivers/archiverkinds.h"
#include "drivers/arjobject.h"

#include "archivertest.h"
#include "support/environment.h"
#include "support/process.h"

#include <filesystem>
#include <fstream>
#include <list>

namespace kestra {
namespace {

using test::List1;
using test::List2;
using test::Password1;
using TCase = test::TLineCase<TArjObject>;

// Appears only in lines that are compared as text and never run.
const std::string Archive = "/data/A.ARJ";

// ARJ reads its list behind "!", a word the shell wants quoted.
std::string Bang(const std::string& list) {
    // The quotes go round the mark and the name together, so the shell passes them on as one word.
    // They are added without looking at the name, which therefore must not hold a single quote
    // itself.
    return "'!" + list + "'";
}

// Sets nothing, so the row shows the line for an object as it is built on the settings file of a
// new folder.
void Defaults(TArjObject&) {}

// The method is handed the same script its result is added to. Password references are numbered
// through a whole script, so the second one in it is KESTRA_PASSWORD_2.
void Compress(TArjObject& o, TCommandScript& s) {
    s.Add(o.CompressCommand(s, Archive, {List1()}, false));
}
void Extract(TArjObject& o, TCommandScript& s) {
    s.Add(o.UncompressCommand(s, Archive, TListRequest{List1()}));
}
// Without a list request the line ends after the archive name, which to arj means all members.
void ExtractWhole(TArjObject& o, TCommandScript& s) {
    s.Add(o.UncompressCommand(s, Archive, std::nullopt));
}

class ArjLineTest : public ::testing::TestWithParam<TCase> {};

TEST_P(ArjLineTest, WritesTheLine) {
    test::ExpectLines(GetParam());
}

// The expected texts are exact, blanks included. The two blanks before the archive name mean
// nothing to the shell, but a change in how the parts are joined shows up here.
const std::vector<TCase>& Cases() {
    static const std::vector<TCase> cases = {
        // Compress: command word, method, password, recursion, paths, date
        // filter, archive date, volume, work directory, move.
        {"compressWithDefaults", Defaults, Compress,
         "arj a -m1 -e  /data/A.ARJ " + Bang(List1()) + "\n"},
        {"compressMovingOutOfATemporaryFolder", Defaults,
         [](TArjObject& o, TCommandScript& s) {
             // The last argument asks for a move by itself. Its -d stands after the archive name,
             // while the one from the MoveFiles option stands before it among the switches.
             s.Add(o.CompressCommand(s, Archive, {List2()}, true));
         },
         "arj a -m1 -e  /data/A.ARJ -d " + Bang(List2()) + "\n"},
        {"recurseAndStorePaths",
         [](TArjObject& o) {
             // With both flags on, -r appears and the -e of the default line is gone.
             o.Recurse = {true, true};
         },
         Compress, "arj a -m1 -r  /data/A.ARJ " + Bang(List1()) + "\n"},
        {"freshenAndStoreOnly",
         [](TArjObject& o) {
             // The three flags stand for the command words a, f and u in that order.
             o.CompType = {false, true, false};
             // The position of the flag is the method number: the first gives -m0 and the fifth,
             // in the next row, -m4.
             o.CompAlg = {true, false, false, false, false};
         },
         Compress, "arj f -m0 -e  /data/A.ARJ " + Bang(List1()) + "\n"},
        {"updateAndFastest",
         [](TArjObject& o) {
             o.CompType = {false, false, true};
             o.CompAlg = {false, false, false, false, true};
         },
         Compress, "arj u -m4 -e  /data/A.ARJ " + Bang(List1()) + "\n"},
        {"firstMethodOnWins",
         [](TArjObject& o) {
             // Flags 2 and 3, counted from zero, are both on; the search stops at the first, which
             // gives -m2.
             o.CompAlg = {false, false, true, true, false};
         },
         Compress, "arj a -m2 -e  /data/A.ARJ " + Bang(List1()) + "\n"},
        {"noCommandWordNoMethod",
         [](TArjObject& o) {
             // With no flag on, the command word and the method vanish together with their blanks,
             // and the line goes straight from arj to -e.
             o.CompType = {};
             o.CompAlg = {};
         },
         Compress, "arj -e  /data/A.ARJ " + Bang(List1()) + "\n"},
        {"dateFilterThenArchiveDate",
         [](TArjObject& o) {
             // The filter holds only yymmdd, while -o also takes a time of day, so six zeros are
             // added: 920131 becomes 920131000000, midnight.
             o.DateFilter.Text = "920131";
             o.Date = true;
         },
         Compress, "arj a -m1 -e -o920131000000 -s  /data/A.ARJ " + Bang(List1()) + "\n"},
        {"volumeWorkDirectoryAndMove",
         [](TArjObject& o) {
             // The volume switch contains a dollar sign, which the shell would expand if the word
             // were not quoted.
             o.Volume.Text = "A";
             // The blank in the folder name makes quotes necessary, and they enclose the switch
             // too, so that arj gets one argument.
             o.WorkDir.Text = "/var/tmp/arj work";
             o.MoveFiles = true;
         },
         Compress,
         "arj a -m1 -e '-$A' '-w/var/tmp/arj work' -d  /data/A.ARJ " + Bang(List1()) + "\n"},
        {"compressPasswordAsReference",
         [](TArjObject& o) { o.CompPassword = true; },
         Compress,
         "arj a -m1 -g" + Password1 + " -e  /data/A.ARJ " + Bang(List1()) + "\n",
         {"s3cret word"}},
        {"compressPasswordCancelled",
         [](TArjObject& o) { o.CompPassword = true; },
         Compress,
         "arj a -m1 -e  /data/A.ARJ " + Bang(List1()) + "\n",
         {std::nullopt}},
        {"compressPasswordEmpty",
         [](TArjObject& o) { o.CompPassword = true; },
         Compress,
         "arj a -m1 -e  /data/A.ARJ " + Bang(List1()) + "\n",
         {""}},
        {"oddArchiveAndProgramNames", [](TArjObject& o) { o.CompName = "/opt/arj 3/arj"; },
         [](TArjObject& o, TCommandScript& s) {
             // A name that starts with a dash would be read as a switch, so it gets "./" in front.
             // It has nothing to quote, unlike the program path with its blank.
             s.Add(o.CompressCommand(s, "-new.arj", {List1()}, false));
         },
         "'/opt/arj 3/arj' a -m1 -e  ./-new.arj " + Bang(List1()) + "\n"},
        // Extract.
        {"extractListedWithDefaults", Defaults,
         [](TArjObject& o, TCommandScript& s) {
             s.Add(o.UncompressCommand(s, "A.ARJ", TListRequest{List1()}));
         },
         "arj x  A.ARJ " + Bang(List1()) + "\n"},
        {"extractWholeArchive", Defaults, ExtractWhole, "arj x  /data/A.ARJ\n"},
        {"extractWithoutSubdirectories", [](TArjObject& o) { o.CreateSubdirectories = false; },
         Extract, "arj e  /data/A.ARJ " + Bang(List1()) + "\n"},
        {"extractToScreenHasNoCommandWord",
         [](TArjObject& o) {
             // Only the first flag brings a command word. Here it is off, so the line holds just
             // the overwrite switch and the archive, and the port flag adds nothing.
             o.extract = {false, true, false, true, false};
             o.OverwriteExisting = true;
         },
         ExtractWhole, "arj -y  /data/A.ARJ\n"},
        {"extractToPrinterHasNoCommandWord",
         [](TArjObject& o) {
             o.extract = {false, false, true, false, true};
         },
         ExtractWhole, "arj  /data/A.ARJ\n"},
        {"onlyNewer",
         [](TArjObject& o) {
             // The second flag gives -n and the third, in the next row, -u; the default line has
             // neither.
             o.UncompType = {false, true, false};
         },
         Extract, "arj x -n  /data/A.ARJ " + Bang(List1()) + "\n"},
        {"onlyNewerAndExisting",
         [](TArjObject& o) {
             o.UncompType = {false, false, true};
         },
         Extract, "arj x -u  /data/A.ARJ " + Bang(List1()) + "\n"},
        {"extractPasswordBeforeOverwrite",
         [](TArjObject& o) {
             // The order of the switches is fixed by the object: the password comes first even
             // though both options are on.
             o.UncompPassword = true;
             o.OverwriteExisting = true;
         },
         Extract,
         "arj x -g" + Password1 + " -y  /data/A.ARJ " + Bang(List1()) + "\n",
         {"pw"}},
        {"extractVolumeLabelAddsNothing", [](TArjObject& o) { o.ExtractVolumeLabel = true; },
         ExtractWhole, "arj x  /data/A.ARJ\n"},
        {"compressPasswordNotAskedWhenExtracting", [](TArjObject& o) { o.CompPassword = true; },
         ExtractWhole, "arj x  /data/A.ARJ\n"},
        // View, list, extract all and the archive commands.
        {"viewListed", Defaults,
         [](TArjObject& o, TCommandScript& s) {
             // The output goes through more, with a list or without one, so that it can be read a
             // page at a time.
             s.Add(o.ViewFilesCommand(s, Archive, TListRequest{List1()}));
         },
         "arj p  /data/A.ARJ " + Bang(List1()) + " | more\n"},
        {"viewWhole", Defaults,
         [](TArjObject& o, TCommandScript& s) {
             s.Add(o.ViewFilesCommand(s, Archive, std::nullopt));
         },
         "arj p  /data/A.ARJ | more\n"},
        {"viewWithPassword",
         [](TArjObject& o) { o.UncompPassword = true; },
         [](TArjObject& o, TCommandScript& s) {
             // One blank follows the password here, where the same line without a password has two
             // before the archive name. The extract line keeps two in both cases.
             s.Add(o.ViewFilesCommand(s, Archive, TListRequest{List1()}));
         },
         "arj p -g" + Password1 + " /data/A.ARJ " + Bang(List1()) + " | more\n",
         {"pw"}},
        {"list", Defaults,
         [](TArjObject& o, TCommandScript& s) { s.Add(o.ListCommand(s, "A.ARJ")); },
         "arj v A.ARJ | more\n"},
        {"extractAll", [](TArjObject& o) { o.OverwriteExisting = true; },
         [](TArjObject& o, TCommandScript& s) { s.Add(o.ExtractAllCommand(s, Archive)); },
         "arj e  /data/A.ARJ\n"},
        {"extractAllWithPassword",
         [](TArjObject& o) { o.UncompPassword = true; },
         [](TArjObject& o, TCommandScript& s) { s.Add(o.ExtractAllCommand(s, Archive)); },
         "arj e -g" + Password1 + " /data/A.ARJ\n",
         {"pw"}},
        {"test", Defaults,
         [](TArjObject& o, TCommandScript& s) { s.Add(o.TestCommand(s, Archive)); },
         "arj t /data/A.ARJ\n"},
        {"comment", Defaults,
         [](TArjObject& o, TCommandScript& s) { s.Add(o.CommentCommand(s, Archive)); },
         "arj c /data/A.ARJ\n"},
        {"selfExtract", Defaults,
         [](TArjObject& o, TCommandScript& s) { s.Add(o.SelfExtractCommand(s, Archive)); },
         "arj f -je /data/A.ARJ\n"},
        {"delete", Defaults,
         [](TArjObject& o, TCommandScript& s) { s.Add(o.DeleteCommand(s, Archive, {List1()})); },
         "arj d /data/A.ARJ " + Bang(List1()) + " \n"},
        {"twoPasswordLinesAskTwice",
         [](TArjObject& o) {
             // Each line asks for its own password: UncompPassword governs the extract line and
             // CompPassword the compress line.
             o.CompPassword = true;
             o.UncompPassword = true;
         },
         [](TArjObject& o, TCommandScript& s) {
             // The extract line is added first, so it takes the answer "one" and reference 1; the
             // compress line then takes "two" and reference 2.
             s.Add(o.UncompressCommand(s, Archive, TListRequest{List1()}));
             s.Add(o.CompressCommand(s, "/data/B.ARJ", {List2()}, true));
         },
         "arj x -g" + Password1 + "  /data/A.ARJ " + Bang(List1()) +
             "\n"
             "arj a -m1 -g\"$KESTRA_PASSWORD_2\" -e  /data/B.ARJ -d " +
             Bang(List2()) + "\n",
         {"one", "two"}},
    };
    return cases;
}

// Labels become part of the test names, so each must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Lines, ArjLineTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.Label); });

// --- The lines as the real arj runs them ------------------------------------

// Writes script and runs its command file with /bin/sh in folder, as the
// session does line by line, with the script's password variables; its exit
// status.
int RunScript(const TCommandScript& script, const std::string& folder) {
    // An empty string is the result for success; any other text is shown by the failed comparison.
    EXPECT_EQ(WriteCommandScript(script), "");
    // A list builds each entry in place and never moves it, as a growing vector would. It lives
    // until the function returns, so the variables are still set while the shell runs.
    std::list<test::TScopedEnvironment> passwords;
    for (const auto& [name, value] : script.Passwords) {
        passwords.emplace_back(name, value);
    }
    return test::RunProgram({"/bin/sh", CommandFileName()}, folder).Status;
}

// Works in a temporary folder with separate places for the source files, the extracted files and
// the archive, so that an extracted file cannot be mistaken for its original.
class ArjRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A missing arj fails the test here, and gtest then does not run the test body.
        ASSERT_TRUE(FindProgram("arj")) << "arj (Debian package arj) is not installed";
        std::filesystem::create_directories(Source);
        std::filesystem::create_directories(Target);
        // The blank in the folder name puts the quoting of the archive path to work in a real
        // shell.
        std::filesystem::create_directories(Bench.Folder.File("archive folder"));
        // The names cover a plain one, one with a blank and one with a leading dash. Each stream
        // is a temporary that closes at the end of its statement, so the contents are on disk
        // before arj reads them.
        std::ofstream(Source + "/a.txt") << "first file\n";
        std::ofstream(Source + "/my notes.txt") << "second file, with a blank in its name\n";
        std::ofstream(Source + "/-dash.txt") << "third file\n";
    }

    // Compresses the three files into Archive and extracts the whole
    // archive into Target, each as the lines the object writes.
    void CompressAndExtract() {
        // Only the address of the selection is passed on below, so it has to outlive the call that
        // uses it.
        const TSelection selection = {test::FileLine("a.txt"), test::FileLine("my notes.txt"),
                                      test::FileLine("-dash.txt")};
        TCommandScript compress;
        compress.Add(Object->CompressCommand(compress, ArchivePath, {List1(), &selection}, false));
        // The listed names are relative, so the shell must start in Source. Extraction starts in
        // Target for the same reason: arj unpacks into the current folder.
        ASSERT_EQ(RunScript(compress, Source), 0) << compress.Text();

        TCommandScript extract;
        extract.Add(Object->UncompressCommand(extract, ArchivePath, std::nullopt));
        ASSERT_EQ(RunScript(extract, Target), 0) << extract.Text();
    }

    void ExpectExtracted() {
        for (const char* name : {"a.txt", "my notes.txt", "-dash.txt"}) {
            EXPECT_EQ(ReadWholeFile(Target + "/" + name), ReadWholeFile(Source + "/" + name))
                << name;
        }
    }

    // The order of these members matters: Object and the paths are built from Bench, so it must
    // come first. Destruction runs backwards, and Object is gone before the host and user it was
    // made with.
    test::TBench<TArjObject> Bench;
    std::unique_ptr<TArjObject> Object = Bench.Make();
    std::string Source = Bench.Folder.File("source");
    std::string Target = Bench.Folder.File("target");
    std::string ArchivePath = Bench.Folder.File("archive folder/A.ARJ");
};

TEST_F(ArjRunTest, DefaultLinesCompressAndExtractTheListedFiles) {
    CompressAndExtract();
    ExpectExtracted();

    TCommandScript test;
    test.Add(Object->TestCommand(test, ArchivePath));
    EXPECT_EQ(RunScript(test, Target), 0);

    TArchiveDirectory directory;
    // Reads the archive with the program's own reader, which so gets checked against a file that
    // the real arj wrote.
    ASSERT_EQ(ReadArchive(KindOf(TArchiverId::Arj), ArchivePath, directory), 0);
    std::vector<std::pair<std::string, std::uint64_t>> members;
    for (const TArchiveMember& member : directory.Members) {
        members.emplace_back(member.Name, member.Size);
    }
    // Sizes are in bytes and include the line end: "first file" has 10 characters, which makes 11.
    // The members are expected in the order of the selection.
    EXPECT_EQ(members, (std::vector<std::pair<std::string, std::uint64_t>>{
                           {"a.txt", 11}, {"my notes.txt", 38}, {"-dash.txt", 11}}));
}

TEST_F(ArjRunTest, PasswordReachesArjThroughTheSessionVariable) {
    Object->CompPassword = true;
    Object->UncompPassword = true;
    // Compressing and extracting each ask once, and the two answers must agree or arj could not
    // unpack. The quotes, blanks and dollar sign would change if the shell read them as part of
    // the line; coming from a variable inside double quotes, they reach arj as they are.
    Bench.User.InputAnswers = {"it's a \"secret\" $HOME", "it's a \"secret\" $HOME"};

    CompressAndExtract();
    ExpectExtracted();
    // The line holds only the reference, so no word of the password may be found in the command
    // file.
    EXPECT_EQ(ReadWholeFile(CommandFileName())->find("secret"), std::string::npos);
}

} // namespace
} // namespace kestra
