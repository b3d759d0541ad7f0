// The lines the PKZIP object gives for the command script, byte for byte.

#include "drivers/commandline.h"
#include "shell/commandfile.h"

#include "pkziptest.h"
#include "support/environment.h"
#include "support/process.h"

#include <sys/stat.h>

#include <functional>

namespace kestra {
namespace {

using test::PkZipTest;
using test::ReadFile;

// A slot's part, for the script it is to join.
using TSlotCall = std::function<TCommandPart(TPkZipObject&, const TCommandScript&)>;

// The lambda copies its arguments, because it is stored in a test table and runs long after this
// function has returned. Moving takes list 2 and plain compressing list 1, so the expected line
// also shows that the slot used the list it was given.
TSlotCall Compress(std::string archive, bool move = false) {
    return [=](TPkZipObject& o, const TCommandScript& s) {
        return o.CompressCommand(s, archive, {IncludeListName(move ? 2 : 1)}, move);
    };
}
// The members of the list, or the whole archive.
std::optional<TListRequest> Members(bool useList) {
    // With no request the line ends after the archive name, and no @ word follows.
    return useList ? std::optional(TListRequest{IncludeListName(1)}) : std::nullopt;
}
TSlotCall Uncompress(std::string archive, bool useList = true) {
    return [=](TPkZipObject& o, const TCommandScript& s) {
        return o.UncompressCommand(s, archive, Members(useList));
    };
}
TSlotCall ViewFiles(std::string archive, bool useList = true) {
    return [=](TPkZipObject& o, const TCommandScript& s) {
        return o.ViewFilesCommand(s, archive, Members(useList));
    };
}
TSlotCall List(std::string archive) {
    return [=](TPkZipObject& o, const TCommandScript& s) { return o.ListCommand(s, archive); };
}
TSlotCall ExtractAll(std::string archive) {
    return
        [=](TPkZipObject& o, const TCommandScript& s) { return o.ExtractAllCommand(s, archive); };
}
TSlotCall Fix(std::string archive) {
    return [=](TPkZipObject& o, const TCommandScript& s) { return o.FixCommand(s, archive); };
}
TSlotCall TestIntegrity(std::string archive) {
    return [=](TPkZipObject& o, const TCommandScript& s) { return o.TestCommand(s, archive); };
}
TSlotCall Comment(std::string archive) {
    return [=](TPkZipObject& o, const TCommandScript& s) { return o.CommentCommand(s, archive); };
}
TSlotCall SelfExtract(std::string archive) {
    return
        [=](TPkZipObject& o, const TCommandScript& s) { return o.SelfExtractCommand(s, archive); };
}
TSlotCall Delete(std::string archive) {
    return [=](TPkZipObject& o, const TCommandScript& s) {
        return o.DeleteCommand(s, archive, {IncludeListName(1)});
    };
}

// The first password of an operation, as its line names it.
const std::string Password1 = "-s\"$KESTRA_PASSWORD_1\"";

struct TLineCase {
    const char* Label;
    // Written below the section heading as it stands, so each setting needs its own line feed.
    std::string Settings; // the [PKZIP] section's lines
    TSlotCall Call;
    std::string Expected; // {L1} and {L2} stand for the two include lists
    // The number of entries is also the number of prompts the test expects. A case in which no
    // prompt may appear leaves this empty.
    std::vector<std::optional<std::string>> Passwords = {}; // typed at the prompts; none: Cancel
};

void PrintTo(const TLineCase& c, std::ostream* out) {
    *out << c.Label;
}

// Both marks are four characters long, which the fixed length in the replacement relies on. Each
// search starts again at the front, so the loop ends only because a list's name does not contain
// its own mark.
std::string Expand(std::string text) {
    for (const auto& [mark, number] : {std::pair{"{L1}", 1}, std::pair{"{L2}", 2}}) {
        for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark)) {
            text.replace(at, 4, IncludeListName(number));
        }
    }
    return text;
}

class CommandLineTest : public PkZipTest, public ::testing::WithParamInterface<TLineCase> {
protected:
    void SetUp() override {
        // The lines below take the include lists' names as plain words.
        ASSERT_EQ(QuoteWord(IncludeListName(1)), IncludeListName(1));
    }
};

TEST_P(CommandLineTest, GivesExactlyThisLine) {
    const TLineCase& c = GetParam();
    // The settings must be on disk before the object is constructed, since it reads them while
    // being made.
    WriteSettings("[PKZIP]\n" + c.Settings);
    TPkZipObject object(Host);
    User.InputAnswers.assign(c.Passwords.begin(), c.Passwords.end());

    TCommandScript script;
    // The script is still empty at this point, so the first password asked for gets number 1, as
    // Password1 expects.
    const TCommandPart part = c.Call(object, script);

    EXPECT_EQ(part.Reason, "");
    ASSERT_EQ(part.Lines.size(), 1u);
    // Adding the part hands its passwords to the script, where they are compared further down.
    script.Add(part);
    const std::string commandFile = script.Text();
    EXPECT_EQ(commandFile, Expand(c.Expected));
    // A cancelled or empty prompt still counts as a request, although it leaves no password
    // behind.
    EXPECT_EQ(User.InputRequests.size(), c.Passwords.size()) << "password prompts";
    EXPECT_TRUE(User.Messages.empty());

    std::vector<std::string> typed;
    for (const auto& password : c.Passwords) {
        // Empty entries are skipped for two reasons: no password is stored for them, and a search
        // for an empty string succeeds at position 0 of any text, which would fail the check
        // below.
        if (password && !password->empty()) {
            typed.push_back(*password);
            EXPECT_EQ(commandFile.find(*password), std::string::npos) << "password in the file";
        }
    }
    // The loop indexes the script's passwords by the typed ones, so the sizes must agree before it
    // starts.
    ASSERT_EQ(script.Passwords.size(), typed.size());
    for (std::size_t i = 0; i < typed.size(); ++i) {
        EXPECT_EQ(script.Passwords[i].second, typed[i]);
    }
}

// The order of switches is fixed: algorithm, type, date, date filter, password, recursion, paths,
// volume, work directory, then -z -c -m. Two blanks stand before the archive even when there is no
// switch. In a run of exclusive flags the first one set wins: CompAlg=011 gives -ei, and Date=101
// gives -k. The third CheckItems flag writes -m among the switches, while the move argument writes
// it after the archive, so both together give it twice. Words with shell characters are quoted,
// and a relative archive starting with a dash gets ./ in front.
INSTANTIATE_TEST_SUITE_P(
    Compress, CommandLineTest,
    ::testing::Values(
        TLineCase{"defaults", "", Compress("/data/A.ZIP"), "pkzip -r -P  /data/A.ZIP @{L1}\n"},
        TLineCase{"moveArgument", "", Compress("/data/A.ZIP", true),
                  "pkzip -r -P  /data/A.ZIP -m @{L2}\n"},
        TLineCase{"moveAskedTwiceIsWrittenTwice", "CheckItems=00100000\n",
                  Compress("/data/A.ZIP", true), "pkzip -r -P -m  /data/A.ZIP -m @{L2}\n"},
        TLineCase{"everyOptionPasswordDeclined",
                  "CompAlg=001\nCompType=001\nDate=100\nDateFilter=010192\nVolume=A\n"
                  "WorkDir=/tmp\nCheckItems=11100010\n",
                  Compress("/data/A.ZIP"),
                  "pkzip -es -u -k -t010192 -r -P '-$A' -b/tmp -z -c -m  /data/A.ZIP @{L1}\n",
                  {std::nullopt}},
        TLineCase{"everyOptionWithPassword",
                  "CompAlg=001\nCompType=001\nDate=100\nDateFilter=010192\nVolume=A\n"
                  "WorkDir=/tmp\nCheckItems=11100010\n",
                  Compress("/data/A.ZIP"),
                  "pkzip -es -u -k -t010192 " + Password1 +
                      " -r -P '-$A' -b/tmp -z -c -m  /data/A.ZIP @{L1}\n",
                  {"Zip Secret"}},
        TLineCase{"implodeFreshenLatestDate", "CompAlg=010\nCompType=010\nDate=001\n",
                  Compress("/data/A.ZIP"), "pkzip -ei -f -o -r -P  /data/A.ZIP @{L1}\n"},
        TLineCase{"firstFlagOfARunWins", "CompAlg=011\nCompType=011\nDate=101\n",
                  Compress("/data/A.ZIP"), "pkzip -ei -f -k -r -P  /data/A.ZIP @{L1}\n"},
        TLineCase{"noSwitchAtAll", "CompAlg=000\nCompType=000\nDate=000\nRecurse=00\n",
                  Compress("/data/A.ZIP"), "pkzip  /data/A.ZIP @{L1}\n"},
        TLineCase{"storePathsWithoutRecursion", "Recurse=01\n", Compress("/data/A.ZIP"),
                  "pkzip -P  /data/A.ZIP @{L1}\n"},
        TLineCase{"passwordFollowsDateFilter",
                  "DateFilter=123199\nCheckItems=00010010\n",
                  Compress("/data/A.ZIP"),
                  "pkzip -t123199 " + Password1 + " -r -P  /data/A.ZIP @{L1}\n",
                  {"Secret#1"}},
        TLineCase{"emptyPasswordLeavesSwitchOut",
                  "CheckItems=00000010\n",
                  Compress("/data/A.ZIP"),
                  "pkzip -r -P  /data/A.ZIP @{L1}\n",
                  {""}},
        TLineCase{"workDirectoryWithBlank", "WorkDir=/var/my tmp\n", Compress("/data/A.ZIP"),
                  "pkzip -r -P '-b/var/my tmp'  /data/A.ZIP @{L1}\n"},
        TLineCase{"dateFilterWithShellCharacters", "DateFilter=1;rm *\n", Compress("/data/A.ZIP"),
                  "pkzip '-t1;rm *' -r -P  /data/A.ZIP @{L1}\n"},
        TLineCase{"archiveWithBlank", "", Compress("/data/my files.zip"),
                  "pkzip -r -P  '/data/my files.zip' @{L1}\n"},
        TLineCase{"archiveWithDollar", "", Compress("$HOME.zip"),
                  "pkzip -r -P  '$HOME.zip' @{L1}\n"},
        TLineCase{"archiveWithQuote", "", Compress("it's.zip"),
                  "pkzip -r -P  'it'\\''s.zip' @{L1}\n"},
        TLineCase{"relativeArchiveLikeASwitch", "", Compress("-rf.zip"),
                  "pkzip -r -P  ./-rf.zip @{L1}\n"},
        TLineCase{"programPathWithBlank", "CompName=/opt/dos tools/pkzip\n",
                  Compress("/data/A.ZIP"), "'/opt/dos tools/pkzip' -r -P  /data/A.ZIP @{L1}\n"},
        TLineCase{"programThatLooksLikeAnAssignment", "CompName=PATH=/tmp\n",
                  Compress("/data/A.ZIP"), "'PATH=/tmp' -r -P  /data/A.ZIP @{L1}\n"}),
    [](const auto& info) { return std::string(info.param.Label); });

// In extract, the second flag is the screen, the third the printer, and the fourth and fifth its
// ports: 00110 gives -p1, 00100 gives nothing for want of a port, and 01110 gives -cm because the
// screen is tried first. A stored CheckItems replaces the default flags as a whole, so cases that
// expect -d keep a 1 in fourth place; 00001100 leaves it out. The eighth flag asks for the
// password here, and the seventh, which belongs to compressing, does not.
INSTANTIATE_TEST_SUITE_P(
    Uncompress, CommandLineTest,
    ::testing::Values(
        TLineCase{"defaults", "", Uncompress("/data/A.ZIP"), "pkunzip -d  /data/A.ZIP @{L1}\n"},
        TLineCase{"wholeArchive", "", Uncompress("/data/A.ZIP", false),
                  "pkunzip -d  /data/A.ZIP\n"},
        TLineCase{"toScreen", "extract=01010\n", Uncompress("/data/A.ZIP"),
                  "pkunzip -cm -d  /data/A.ZIP @{L1}\n"},
        TLineCase{"toPrinterLpt1", "extract=00110\n", Uncompress("/data/A.ZIP"),
                  "pkunzip -p1 -d  /data/A.ZIP @{L1}\n"},
        TLineCase{"toPrinterLpt2", "extract=00101\n", Uncompress("/data/A.ZIP"),
                  "pkunzip -p2 -d  /data/A.ZIP @{L1}\n"},
        TLineCase{"toPrinterWithoutPort", "extract=00100\n", Uncompress("/data/A.ZIP"),
                  "pkunzip -d  /data/A.ZIP @{L1}\n"},
        TLineCase{"screenBeforePrinter", "extract=01110\n", Uncompress("/data/A.ZIP"),
                  "pkunzip -cm -d  /data/A.ZIP @{L1}\n"},
        TLineCase{"portWithoutPrinterIsNoDestination", "extract=10001\n", Uncompress("/data/A.ZIP"),
                  "pkunzip -d  /data/A.ZIP @{L1}\n"},
        TLineCase{"onlyNewer", "UncompType=010\n", Uncompress("/data/A.ZIP"),
                  "pkunzip -n -d  /data/A.ZIP @{L1}\n"},
        TLineCase{"onlyNewerAndExisting", "UncompType=001\n", Uncompress("/data/A.ZIP"),
                  "pkunzip -f -d  /data/A.ZIP @{L1}\n"},
        TLineCase{"firstTypeWins", "UncompType=011\n", Uncompress("/data/A.ZIP"),
                  "pkunzip -n -d  /data/A.ZIP @{L1}\n"},
        TLineCase{"volumeLabelAndOverwrite", "CheckItems=00001100\n", Uncompress("/data/A.ZIP"),
                  "pkunzip '-$' -o  /data/A.ZIP @{L1}\n"},
        TLineCase{"everyOption",
                  "extract=00110\nUncompType=001\nCheckItems=00011101\n",
                  Uncompress("/data/A.ZIP"),
                  "pkunzip " + Password1 + " -p1 -f -d '-$' -o  /data/A.ZIP @{L1}\n",
                  {"p w'd"}},
        TLineCase{"noOptionAtAll", "CheckItems=00000000\n", Uncompress("/data/A.ZIP", false),
                  "pkunzip  /data/A.ZIP\n"},
        TLineCase{"compressPasswordIsNotAsked", "CheckItems=00010010\n", Uncompress("/data/A.ZIP"),
                  "pkunzip -d  /data/A.ZIP @{L1}\n"},
        TLineCase{"cancelledPassword",
                  "CheckItems=00010001\n",
                  Uncompress("/data/A.ZIP"),
                  "pkunzip -d  /data/A.ZIP @{L1}\n",
                  {std::nullopt}},
        TLineCase{"archiveWithBlankAndDollar", "", Uncompress("/data/a $b.zip", false),
                  "pkunzip -d  '/data/a $b.zip'\n"}),
    [](const auto& info) { return std::string(info.param.Label); });

// Viewing has -cm built in and ignores the destination, type and overwrite settings. Its password
// prompt depends on the seventh CheckItems flag, the one for compressing, and not on the eighth
// that uncompressing uses: 00000010 asks, 00000001 does not. The switch then comes after -cm.
INSTANTIATE_TEST_SUITE_P(
    ViewFiles, CommandLineTest,
    ::testing::Values(TLineCase{"defaults", "", ViewFiles("/data/A.ZIP"),
                                "pkunzip -cm  /data/A.ZIP @{L1}\n"},
                      TLineCase{"wholeArchive", "", ViewFiles("/data/A.ZIP", false),
                                "pkunzip -cm  /data/A.ZIP\n"},
                      TLineCase{"compressPasswordAsks",
                                "CheckItems=00000010\n",
                                ViewFiles("/data/A.ZIP"),
                                "pkunzip -cm " + Password1 + "  /data/A.ZIP @{L1}\n",
                                {"View#Pw"}},
                      TLineCase{"uncompressPasswordDoesNotAsk", "CheckItems=00000001\n",
                                ViewFiles("/data/A.ZIP"), "pkunzip -cm  /data/A.ZIP @{L1}\n"},
                      TLineCase{"extractionOptionsDoNotApply",
                                "extract=00110\nUncompType=010\nCheckItems=00011100\n",
                                ViewFiles("/data/A.ZIP"), "pkunzip -cm  /data/A.ZIP @{L1}\n"},
                      TLineCase{"relativeArchiveLikeASwitch", "", ViewFiles("-v.zip"),
                                "pkunzip -cm  ./-v.zip @{L1}\n"}),
    [](const auto& info) { return std::string(info.param.Label); });

// The letters are appended to -v as one word. The first two View flags add c and r independently;
// from the remaining six at most one sort letter is taken, the first that is set. So 11100000
// gives -vcrd, and 00011000 gives -ve without the n. The sixth flag has no letter and does not end
// the search: 00000101 still reaches the s of the eighth. One blank stands before the archive
// here, not two.
INSTANTIATE_TEST_SUITE_P(
    List, CommandLineTest,
    ::testing::Values(
        TLineCase{"defaults", "", List("/data/A.ZIP"), "pkzip -v /data/A.ZIP\n"},
        TLineCase{"commentsReverseByDate", "View=11100000\n", List("/data/A.ZIP"),
                  "pkzip -vcrd /data/A.ZIP\n"},
        TLineCase{"bySize", "View=00000001\n", List("/data/A.ZIP"), "pkzip -vs /data/A.ZIP\n"},
        TLineCase{"originalOrderHasNoLetter", "View=00000101\n", List("/data/A.ZIP"),
                  "pkzip -vs /data/A.ZIP\n"},
        TLineCase{"firstSortLetterWins", "View=00011000\n", List("/data/A.ZIP"),
                  "pkzip -ve /data/A.ZIP\n"},
        TLineCase{"byName", "View=00001000\n", List("/data/A.ZIP"), "pkzip -vn /data/A.ZIP\n"},
        TLineCase{"byPercentReversed", "View=01000010\n", List("/data/A.ZIP"),
                  "pkzip -vrp /data/A.ZIP\n"},
        TLineCase{"bareName", "", List("A.ZIP"), "pkzip -v A.ZIP\n"},
        TLineCase{"bareNameLikeASwitch", "", List("-d.zip"), "pkzip -v ./-d.zip\n"}),
    [](const auto& info) { return std::string(info.param.Label); });

// The password takes the place between the two blanks: without one the line keeps both, and with
// one there is a single blank on either side. The eighth CheckItems flag decides whether to ask.
// In the last case the seventh is set and the eighth is not, so no prompt may appear, and the
// remaining extraction settings leave no trace in the line.
INSTANTIATE_TEST_SUITE_P(
    ExtractAll, CommandLineTest,
    ::testing::Values(TLineCase{"defaults", "", ExtractAll("/data/A.ZIP"),
                                "pkunzip  /data/A.ZIP\n"},
                      TLineCase{"passwordWithoutBlankOfItsOwn",
                                "CheckItems=00000001\n",
                                ExtractAll("/data/A.ZIP"),
                                "pkunzip " + Password1 + " /data/A.ZIP\n",
                                {"Secret#1"}},
                      TLineCase{"cancelledPassword",
                                "CheckItems=00000001\n",
                                ExtractAll("/data/A.ZIP"),
                                "pkunzip  /data/A.ZIP\n",
                                {std::nullopt}},
                      TLineCase{"extractionOptionsDoNotApply",
                                "extract=01000\nUncompType=010\nCheckItems=00011110\n",
                                ExtractAll("/data/A.ZIP"), "pkunzip  /data/A.ZIP\n"}),
    [](const auto& info) { return std::string(info.param.Label); });

// These lines consist of a program, fixed switches and the archive. Testing sets all eight
// CheckItems flags, both password flags among them, and still expects neither a prompt nor a
// switch. Program names from the settings are quoted like other words, so /opt/fix it stays one
// word. The delete line ends in a blank before its line feed, which the comparison includes.
INSTANTIATE_TEST_SUITE_P(
    ArchiveCommands, CommandLineTest,
    ::testing::Values(
        TLineCase{"fix", "", Fix("/data/A.ZIP"), "pkzipfix /data/A.ZIP\n"},
        TLineCase{"test", "", TestIntegrity("/data/A.ZIP"), "pkunzip -t /data/A.ZIP\n"},
        TLineCase{"comment", "", Comment("/data/A.ZIP"), "pkzip -z -c /data/A.ZIP\n"},
        TLineCase{"selfExtract", "", SelfExtract("/data/A.ZIP"), "zip2exe /data/A.ZIP\n"},
        TLineCase{"deleteWithBlankBeforeLineEnd", "", Delete("A.ZIP"), "pkzip -d A.ZIP @{L1} \n"},
        TLineCase{"deleteFromArchiveWithBlank", "", Delete("/data/my old.zip"),
                  "pkzip -d '/data/my old.zip' @{L1} \n"},
        TLineCase{"optionsDoNotApply",
                  "CompAlg=001\nUncompType=010\nWorkDir=/w\nCheckItems=11111111\n",
                  TestIntegrity("/data/A.ZIP"), "pkunzip -t /data/A.ZIP\n"},
        TLineCase{"fixProgramFromSettings", "FixName=/opt/fix it\n", Fix("/data/A.ZIP"),
                  "'/opt/fix it' /data/A.ZIP\n"},
        TLineCase{"selfExtractProgramFromSettings", "SelfExtractName=mkexe\n",
                  SelfExtract("-a.zip"), "mkexe ./-a.zip\n"},
        TLineCase{"uncompressProgramFromSettings", "UncompName=unzip-dos\n",
                  TestIntegrity("a;b.zip"), "unzip-dos -t 'a;b.zip'\n"}),
    [](const auto& info) { return std::string(info.param.Label); });

using CommandScriptTest = PkZipTest;

// Several lines of one operation ask once each and name their own passwords.
TEST_F(CommandScriptTest, EachLineAsksForItsOwnPassword) {
    TPkZipObject object(Host);
    object.CompPassword = true;
    object.UncompPassword = true;
    User.InputAnswers = {"first", "second"};

    TCommandScript script;
    // Each part has to be added before the next one is asked for, because the numbering goes by
    // the passwords already in the script. Built side by side from the empty script, both parts
    // would use KESTRA_PASSWORD_1.
    script.Add(object.UncompressCommand(script, "/data/A.ZIP", std::nullopt));
    script.Add(object.CompressCommand(script, "/data/B.ZIP", {IncludeListName(2)}, true));

    // The first line has no @ word because no members were requested. In the second, -m comes from
    // the move argument alone, as the object's own move option is not set.
    EXPECT_EQ(script.Text(), "pkunzip -s\"$KESTRA_PASSWORD_1\" -d  /data/A.ZIP\n"
                             "pkzip -s\"$KESTRA_PASSWORD_2\" -r -P  /data/B.ZIP -m @" +
                                 IncludeListName(2) + "\n");
    const TSessionVariables expected = {{"KESTRA_PASSWORD_1", "first"},
                                        {"KESTRA_PASSWORD_2", "second"}};
    EXPECT_EQ(script.Passwords, expected);
}

// Each slot that writes a line, on archive.
std::vector<std::pair<const char*, TSlotCall>> EverySlot(const std::string& archive) {
    // The label only tells failures apart. Viewing is called for the whole archive and
    // uncompressing with a list, so both forms of a line are covered.
    return {{"compress", Compress(archive)},       {"uncompress", Uncompress(archive)},
            {"view", ViewFiles(archive, false)},   {"list", List(archive)},
            {"extractAll", ExtractAll(archive)},   {"fix", Fix(archive)},
            {"test", TestIntegrity(archive)},      {"comment", Comment(archive)},
            {"selfExtract", SelfExtract(archive)}, {"delete", Delete(archive)}};
}

// A line break in any word would end the line there and run the rest as a
// command of its own; such a line is left out, and the slot fails with a
// reason that shows the name without its control characters.
TEST_F(CommandScriptTest, LineBreakInAWordLeavesTheLineOut) {
    const std::string hostile = "a\ntouch pwned\n.zip";
    TPkZipObject object(Host);
    auto calls = EverySlot(hostile);
    // The hexadecimal escape ends at the dot, which is no hexadecimal digit, so the name is a, the
    // byte 1A and then .zip. This control character must be refused just as a line feed is.
    calls.emplace_back("endOfFileMark", TestIntegrity("a\x1a.zip"));
    for (const auto& [label, call] : calls) {
        // Each call gets an empty script of its own, so no slot depends on what an earlier one
        // produced.
        const TCommandPart part = call(object, {});
        EXPECT_TRUE(part.Lines.empty()) << label;
        EXPECT_TRUE(part.Failed()) << label;
        // The search is for the line feed together with the word after it, as the name itself may
        // appear in the reason once that character has been replaced.
        EXPECT_EQ(part.Reason.find('\n' + std::string("touch")), std::string::npos)
            << "the reason keeps the name's control characters";
    }

    // The archive name is harmless this time; the break comes from an option. One bad word
    // anywhere must drop the whole line, not just the switch that holds it.
    object.WorkDir.Text = "/tmp\nrm -rf ~";
    const TCommandPart part =
        object.CompressCommand({}, "/data/A.ZIP", {IncludeListName(1)}, false);
    EXPECT_TRUE(part.Failed());
    EXPECT_TRUE(part.Lines.empty());
    // The slots report failure through the part's reason alone. This covers the calls in the loop
    // as well, since they share the same scripted user.
    EXPECT_TRUE(User.Messages.empty());
}

// The quoted words reach the program exactly as the user named them, and the
// password reference becomes the typed password only inside the session.
TEST_F(CommandScriptTest, ShellGivesTheProgramExactlyTheIntendedWords) {
    // The blank in the program's own path means that the first word of the line has to be quoted
    // correctly too, or the shell finds nothing to run.
    const std::string program = Folder.File("print args");
    // The script prints each argument in brackets on a line of its own, so a word that was split,
    // joined or expanded is visible in the output. The unnamed stream closes the file at the end
    // of this statement; a file still open for writing could fail to start.
    std::ofstream(program) << "#!/bin/sh\nfor word; do printf '[%s]\\n' \"$word\"; done\n";
    ASSERT_EQ(::chmod(program.c_str(), 0700), 0);

    TPkZipObject object(Host);
    // Fields are set directly on the object, after construction, so these values replace what it
    // took as defaults or from the settings.
    object.CompName = program;
    object.CompPassword = true;
    object.Volume.Text = "C";
    object.WorkDir.Text = "/my work $dir";
    // Unquoted, the asterisk would make the word a file name pattern for the shell.
    object.DateFilter.Text = "*";
    User.InputAnswers = {"pa ss'\"$x"};
    const TCommandPart part =
        object.CompressCommand({}, "-it's $HOME;.zip", {"/tmp/list file"}, false);

    // Lines[0] is read below, so a refused line must end the test here.
    ASSERT_EQ(part.Lines.size(), 1u);
    const auto& [variable, value] = part.Passwords.at(0);
    // This object has to live until the program has run, because the line contains only the
    // variable's name and the shell looks up its value.
    const test::TScopedEnvironment password(variable, value);
    // The arguments arrive in the order of the switches, with -r and -P present from the defaults.
    // The volume C arrives as -$C with its dollar sign intact, the archive gains ./ because it
    // starts with a dash, and @ stays joined to the list name despite the blank in it.
    EXPECT_EQ(test::RunProgram({"/bin/sh", "-c", part.Lines[0]}).Output,
              "[-t*]\n[-spa ss'\"$x]\n[-r]\n[-P]\n[-$C]\n[-b/my work $dir]\n"
              "[./-it's $HOME;.zip]\n[@/tmp/list file]\n");
}

} // namespace
} // namespace kestra
