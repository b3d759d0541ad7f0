// Compress and Uncompress with a scripted user and the real session runner:
// vantor runs the command file with the program folder's front-ends and the
// Linux archivers, without a terminal window, its output caught. What the
// archives hold afterwards is read with Kestra's own readers, as the panes
// read them. The process's current folder is elsewhere throughout: each
// session runs in the folder the operation names.

#include "countingrunner.h"
#include "drivers/arjobject.h"
#include "drivers/lharcobject.h"
#include "operations/archivechoices.h"
#include "operations/commandtable.h"
#include "operations/compress.h"
#include "platform/files.h"
#include "support/caughtoutput.h"
#include "support/environment.h"
#include "support/files.h"
#include "support/scripteduser.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>

namespace kestra {
namespace {

using test::Names;
using test::ReadFile;
using test::TCaughtOutput;
using test::TCountingRunner;
using test::TDialogAnswer;
using test::TScopedCurrentDirectory;
using test::TScopedEnvironment;
using test::TScriptedUser;
using test::TShownMessage;
using test::TTempFolder;
using test::WriteFile;

using TListing = std::map<std::string, std::uint64_t>; // member name, size

// Text and name are the same for a file. The size may be left out, as most cases check what the
// archive holds and not what the line claims.
TListLine FileLine(const std::string& name, std::uint64_t size = 0) {
    return {name, name, size, false};
}

// The first field carries a backslash before the name and the second the bare name, so for a
// folder the two differ; the last field marks the line as a folder.
TListLine FolderLine(const std::string& name) {
    return {"\\" + name, name, 0, true};
}

// Keeps the order of the messages but drops caption, icon and buttons, for cases that compare
// wording alone.
std::vector<std::string> Texts(const std::vector<TShownMessage>& messages) {
    std::vector<std::string> texts;
    for (const TShownMessage& message : messages) {
        texts.push_back(message.Text);
    }
    return texts;
}

// An accepted dialog with its values in field order, name before extension. Where the script holds
// no further answer, the dialog counts as cancelled.
TDialogAnswer NewArchive(const std::string& name, const std::string& extension) {
    return {true, {name, extension}};
}

struct TKind {
    const char* Extension;
    TArchiverId Id;
    bool KeepsFolders; // PAK and ZOO archives hold no folders
};

// The kind by its extension in the names of the cases.
void PrintTo(const TKind& kind, std::ostream* out) {
    *out << kind.Extension;
}

// New Archive writes the extensions of its list in small letters.
std::string Lower(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The order matters: tests below pick ZIP, ZOO and PAK as Kinds[0], Kinds[2] and Kinds[3], and
// EndToEnd computes an index from the archiver's id.
constexpr TKind Kinds[] = {
    {"ZIP", TArchiverId::Zip, true},  {"LZH", TArchiverId::Lzh, true},
    {"ZOO", TArchiverId::Zoo, false}, {"PAK", TArchiverId::Pak, false},
    {"ARJ", TArchiverId::Arj, true},
};

// Names a shell or an archiver could take for something else; each fits in
// PAK's 12 characters.
const TListing Awkward = {
    {"my file.txt", 11}, {"it's \"q\".txt", 7}, {"$HOME.txt", 2}, {"-rf.txt", 300}, {"café.txt", 5},
};
// Selected as one line, while the archive is expected to list the file inside it: "sub
// dir/inner.txt" where the kind keeps folders, plain "inner.txt" in a PAK archive.
const std::string Folder = "sub dir";
const std::string InFolder = "sub dir/inner.txt";

// Gives each test fresh folders, a scripted user and a counting runner. A test sets the user's
// answers first, then calls Run or RunDone with two panes, and last checks the messages, the
// number of sessions and the archive read back. Messages and answers pile up within a test unless
// cleared; the count of runs is kept for the whole test.
class CompressSession : public testing::Test {
protected:
    void SetUp() override {
        for (const std::string& folder : {Source, Target, Third, Elsewhere, Work}) {
            std::filesystem::create_directories(folder);
        }
        for (const auto& [name, size] : Awkward) {
            // A failed ASSERT leaves SetUp at once, and GoogleTest then skips the test body, so no
            // test runs on half the files.
            ASSERT_TRUE(WriteFile(Source + "/" + name, Content(name, size)));
        }
        std::filesystem::create_directory(Source + "/" + Folder);
        ASSERT_TRUE(WriteFile(Source + "/" + InFolder, Content(InFolder, 40)));
        // Stops here with a clear failure if the front-ends are not in the program folder, before
        // a session fails for want of them.
        ASSERT_TRUE(std::filesystem::exists(KESTRA_PROGRAM_DIR "/tools/zoo"));
        // Entered only now, because the folder does not exist until the loop above has made it;
        // hence the optional member.
        InElsewhere.emplace(Elsewhere);
        // The user's choice in the options popups; without it LHArc and ARJ
        // store the folder's file without its folder.
        dynamic_cast<TLhArcObject&>(*Archivers.ArchiverById(TArchiverId::Lzh))
            .Recurse[TLhArcObject::StorePathNames] = true;
        // Casting to a reference throws std::bad_cast if the table holds another type under this
        // id, so a mismatch fails the test and the option is not silently left unset.
        dynamic_cast<TArjObject&>(*Archivers.ArchiverById(TArchiverId::Arj))
            .Recurse[TArjObject::StorePathNames] = true;
    }
    // GoogleTest calls this after a failed assertion too, which a last line in each test would not
    // achieve.
    void TearDown() override { DeleteShellFiles(); }

    // Bytes that tell the files apart.
    static std::string Content(const std::string& name, std::uint64_t size) {
        std::string text;
        // Each round adds the name and the last digit of the length so far. For "-rf.txt", 7 bytes
        // long, that gives "-rf.txt0-rf.txt8-rf.txt6" and so on, cut to 300 bytes. Size 0 gives an
        // empty text.
        while (text.size() < size) {
            text += name + char('0' + text.size() % 10);
        }
        return text.substr(0, size);
    }

    // The paths are not compared here: a test that passes the same pane twice must say so itself
    // through targetIsSource.
    TOperationContext Context(TPaneState source, TPaneState target, bool targetIsSource = false) {
        const TShellOptions noPause{false, false};
        const TSessionOptions session{KESTRA_PROGRAM_DIR, false, "", {}, {}};
        return {std::move(source),
                std::move(target),
                Archivers,
                User,
                noPause,
                session,
                "",
                Runner,
                Choices,
                Work,
                "",
                /*DeleteToTrash=*/false,
                targetIsSource};
    }

    // The operation run with the session's output caught; the output.
    std::string Run(TOperation operation, TPaneState source, TPaneState target,
                    TOperationResult& result, bool targetIsSource = false) {
        // Kept beside the panes' folders and not in one of them, so that checks of what a folder
        // holds do not meet it.
        const std::string output = Temp.File("output");
        {
            // The inner block ends the catching before the file is read below.
            TCaughtOutput caught(output);
            result = operation(Context(std::move(source), std::move(target), targetIsSource));
        }
        return ReadFile(output).value_or("");
    }
    // For runs that must succeed. On failure it prints the message and the session's output, then
    // still returns, so the caller's own checks run as well.
    TOperationResult RunDone(TOperation operation, TPaneState source, TPaneState target) {
        TOperationResult result;
        const std::string output = Run(operation, std::move(source), std::move(target), result);
        EXPECT_EQ(result.Code, TOutcome::Done) << result.Message << "\n" << output;
        return result;
    }

    // No archiver and an empty archive path are what make this pane show a folder.
    static TPaneState FolderPane(const std::string& path, TSelection selection = {}) {
        return {path, TArchiverId::None, "", std::move(selection), {}};
    }
    // The pane's folder is the one the archive lies in, so both pane and archive path come from a
    // single argument.
    static TPaneState ArchivePane(const TKind& kind, const std::string& archive,
                                  TSelection selection = {}) {
        return {ParentOf(archive), kind.Id, archive, std::move(selection), {}};
    }

    // The files an archive holds and their sizes, as the pane reads them;
    // folder entries left out.
    TListing Read(const TKind& kind, const std::string& archive) {
        TArchiveDirectory directory;
        // A failed read is reported but does not stop the test; the caller then compares whatever
        // was read.
        EXPECT_EQ(ReadArchive(KindOf(kind.Id), archive, directory), 0) << archive;
        TListing listing;
        for (const TArchiveMember& member : directory.Members) {
            // Some kinds store an entry for the folder itself, such as "sub dir/". Leaving these
            // out lets one expected listing serve whether or not it is there.
            if (!member.Name.ends_with('/')) {
                listing[std::string(member.Name)] = member.Size;
            }
        }
        return listing;
    }

    // Goes with AwkwardListing: this is what is selected, that is what the archive must then hold.
    // PAK and ZOO get files only; a folder given to them is the subject of a separate test at the
    // end.
    TSelection AwkwardSelection(const TKind& kind) const {
        TSelection selection;
        for (const auto& [name, size] : Awkward) {
            selection.push_back(FileLine(name, size));
        }
        if (kind.KeepsFolders) {
            selection.push_back(FolderLine(Folder));
        }
        return selection;
    }
    static TListing AwkwardListing(const TKind& kind) {
        TListing listing = Awkward;
        // The selected folder shows up as the file in it, with the 40 bytes SetUp wrote.
        if (kind.KeepsFolders) {
            listing[InFolder] = 40;
        }
        return listing;
    }

    std::vector<std::string> ScratchFolders() const {
        std::vector<std::string> names = Names(Work);
        // The dot is part of the prefix, so a folder named just "QORTEMP" is not counted. EndToEnd
        // relies on this when it puts one there itself.
        std::erase_if(names, [](const std::string& name) { return !name.starts_with("QORTEMP."); });
        return names;
    }

    // Must stay the first member: the paths below are built from it, and as members are destroyed
    // in reverse order, it outlives the current-folder guard.
    TTempFolder Temp;
    const std::string Source = Temp.File("source folder");
    const std::string Target = Temp.File("target folder");
    const std::string Third = Temp.File("third folder");
    const std::string Elsewhere = Temp.File("elsewhere");
    const std::string Work = Temp.File("work");
    std::optional<TScopedCurrentDirectory> InElsewhere;
    // With neither display variable set, the session has no desktop to open a terminal window on,
    // and its output can be caught.
    TScopedEnvironment NoDisplay{"DISPLAY", std::nullopt};
    TScopedEnvironment NoWayland{"WAYLAND_DISPLAY", std::nullopt};
    // Declared before Host, which is built from it. Tests start over with "User = {}", which
    // clears answers, messages, dialogs and beeps in the same object.
    TScriptedUser User;
    // The ini path lies in the temporary folder, so the tests do not depend on the settings of
    // whoever runs them.
    TDriverHost Host{User, User, Temp.File("kestra.ini")};
    TArchiverTable Archivers{Host};
    // Not reset along with User, so the expected number of runs is always the total since the test
    // began.
    TCountingRunner Runner;
    // Shared by all runs of a test; the name last typed into New Archive can be read here
    // afterwards.
    TArchiveChoices Choices;
};

// Adds the parameter to the fixture, so TEST_P and TEST_F tests share the same SetUp and helpers.
class CompressKind : public CompressSession, public testing::WithParamInterface<TKind> {};

// The whole round of one kind: a new archive from a folder, more files into
// it, members out of it, and its members moved into an archive of the next
// kind through a scratch folder of their own.
TEST_P(CompressKind, EndToEnd) {
    const TKind& kind = GetParam();
    // The dialog is answered with the capital extension of the list, but the file gets small
    // letters: "ZIP" makes data.zip.
    const std::string archive = Target + "/data." + Lower(kind.Extension);

    User.DialogAnswers = {NewArchive("data", kind.Extension)};
    TOperationResult made =
        RunDone(Compress, FolderPane(Source, AwkwardSelection(kind)), FolderPane(Target));
    EXPECT_EQ(PanesToRead(Compress, made), RefreshSource | RefreshTarget);
    EXPECT_EQ(Read(kind, archive), AwkwardListing(kind));

    // These traces last until the end of the test, so a failure in a later step lists the earlier
    // steps too.
    SCOPED_TRACE("more into the open archive");
    ASSERT_TRUE(WriteFile(Third + "/more.txt", "more"));
    // The check below looks at the first message, which must not be one left from the step before.
    User.Messages.clear();
    User.MessageAnswers = {IDYES};
    RunDone(Compress, FolderPane(Third, {FileLine("more.txt")}), ArchivePane(kind, archive));
    // front() on an empty list is undefined, so the test has to stop here if nothing was asked.
    ASSERT_FALSE(User.Messages.empty());
    // The wording for one file has a space before the line break, "1 file \n", where the plural
    // has its s, "2 files\n".
    EXPECT_EQ(User.Messages.front(),
              (TShownMessage{"OK to compress 1 file \nfrom " + Third + "\nto " + archive,
                             "Compress", TIcon::Question, TButtons::YesNo}));
    // The members packed before must still be there, so the new file is added to the earlier
    // listing.
    TListing more = AwkwardListing(kind);
    more["more.txt"] = 4;
    EXPECT_EQ(Read(kind, archive), more);

    SCOPED_TRACE("two members out");
    const std::string out = Temp.File("out");
    std::filesystem::create_directory(out);
    User.Messages.clear();
    User.MessageAnswers = {IDYES};
    RunDone(Uncompress,
            ArchivePane(kind, archive, {FileLine("it's \"q\".txt"), FileLine("-rf.txt")}),
            FolderPane(out));
    ASSERT_FALSE(User.Messages.empty());
    EXPECT_EQ(User.Messages.front().Text, "OK to uncompress 2 files\nto " + out);
    EXPECT_EQ(User.Messages.front().Caption, "Uncompress");
    // Sorted by byte value, '-' before 'i', and not in the order of the selection above.
    EXPECT_EQ(Names(out), (std::vector<std::string>{"-rf.txt", "it's \"q\".txt"}));
    for (const std::string& name : Names(out)) {
        // Compares the bytes with the originals, where the listings above compare only names and
        // sizes.
        EXPECT_EQ(ReadFile(out + "/" + name), ReadFile(Source + "/" + name)) << name;
    }

    SCOPED_TRACE("members into an archive of the next kind");
    // A folder that already bears the plain name. The session must use a scratch folder of its own
    // and leave this one and its file alone, which is checked at the end.
    const std::string old = Work + "/QORTEMP";
    std::filesystem::create_directory(old);
    ASSERT_TRUE(WriteFile(old + "/left.txt", "left by someone"));
    // The remainder keeps the index within the table. With ids counted from 1 in the table's
    // order, id 1 gives Kinds[1], the kind after it, and id 5 wraps round to Kinds[0].
    const TKind& next = Kinds[static_cast<std::size_t>(kind.Id) % std::size(Kinds)];
    const std::string moved = Third + "/moved." + Lower(next.Extension);
    User.DialogAnswers = {NewArchive("moved", next.Extension)};
    const TOperationResult through =
        RunDone(Compress, ArchivePane(kind, archive, {FileLine("$HOME.txt"), FileLine("café.txt")}),
                FolderPane(Third));
    EXPECT_EQ(PanesToRead(Compress, through), RefreshSource | RefreshTarget);
    EXPECT_EQ(Read(next, moved), (TListing{{"$HOME.txt", 2}, {"café.txt", 5}}));

    SCOPED_TRACE("a member into the open archive of the next kind");
    User.Messages.clear();
    User.MessageAnswers = {IDYES};
    RunDone(Compress, ArchivePane(kind, archive, {FileLine("my file.txt")}),
            ArchivePane(next, moved));
    ASSERT_FALSE(User.Messages.empty());
    EXPECT_EQ(User.Messages.front().Text,
              "OK to compress 1 file \nfrom " + archive + "\nto " + moved);
    // The two members from the step before stay and the third joins them, so the existing archive
    // was added to and not replaced.
    EXPECT_EQ(Read(next, moved),
              (TListing{{"$HOME.txt", 2}, {"café.txt", 5}, {"my file.txt", 11}}));
    // Compressing from an archive copies its members: after two such steps the source still holds
    // all it had.
    EXPECT_EQ(Read(kind, archive), more);
    EXPECT_TRUE(ScratchFolders().empty());
    EXPECT_EQ(Names(old), std::vector<std::string>{"left.txt"});
    // One session for each of the five steps. Extracting members and packing them into the other
    // archive share a session, otherwise the last two steps would count double.
    EXPECT_EQ(Runner.Runs, 5);
}

// The extension becomes the end of the test's name, as in EndToEnd/ZIP. GoogleTest wants these
// names unique and free of punctuation, which the extensions are.
INSTANTIATE_TEST_SUITE_P(Kinds, CompressKind, testing::ValuesIn(Kinds),
                         [](const auto& info) { return std::string(info.param.Extension); });

// Archive files of two kinds extracted whole, side by side; the folder and
// the file that is no archive among the selection are passed over.
TEST_F(CompressSession, SelectedArchivesAreExtractedWhole) {
    std::filesystem::copy_file(KESTRA_TEST_DATA "/zip/three.zip", Source + "/three.zip");
    std::filesystem::copy_file(KESTRA_TEST_DATA "/lzh/level1.lzh", Source + "/level1.lzh");
    // One answer is enough, as a single question covers the whole selection. Its count takes in
    // every selected line, so it says 4 although only two are archives.
    User.MessageAnswers = {IDYES};
    RunDone(Uncompress,
            FolderPane(Source, {FolderLine(Folder), FileLine("three.zip"), FileLine("my file.txt"),
                                FileLine("level1.lzh")}),
            FolderPane(Third));
    ASSERT_FALSE(User.Messages.empty());
    EXPECT_EQ(User.Messages.front(),
              (TShownMessage{"OK to uncompress 4 files\nto " + Third, "Uncompress", TIcon::Question,
                             TButtons::YesNo}));
    const TListing sizes = {{"README.TXT", 14}, {"docs/guide.txt", 1234}, {"empty.dat", 0},
                            {"a.txt", 12},      {"big.bin", 300},         {"empty.txt", 0},
                            {"sub/b.txt", 19},  {"sub/deep/c.dat", 5}};
    for (const auto& [name, size] : sizes) {
        EXPECT_EQ(ReadFile(Third + "/" + name).value_or("<none>").size(), size) << name;
    }
    EXPECT_FALSE(test::Exists(Third + "/my file.txt"));
    EXPECT_EQ(Runner.Runs, 1);
}

// A file packed from a pane into an archive in that same pane: the pane is
// read once.
TEST_F(CompressSession, IntoTheSourcePanesOwnFolder) {
    User.DialogAnswers = {NewArchive("same", "ZIP")};
    TOperationResult result;
    // Run and not RunDone, because only Run can pass on that both panes are the same.
    Run(Compress, FolderPane(Source, {FileLine("-rf.txt")}), FolderPane(Source), result, true);
    EXPECT_EQ(result.Code, TOutcome::Done) << result.Message;
    // Both panes are this one, which the window reads once.
    EXPECT_EQ(PanesToRead(Compress, result), RefreshSource | RefreshTarget);
    EXPECT_EQ(Read(Kinds[0], Source + "/same.zip"), (TListing{{"-rf.txt", 300}}));
}

// What stops before any session: each case tells what the user sees.
TEST_F(CompressSession, WhatStopsBeforeTheSession) {
    // An empty file will do: every case ends before a session, and x.txt is named only in the
    // pane's selection.
    const std::string archive = Target + "/a.zip";
    ASSERT_TRUE(WriteFile(archive, ""));
    const TPaneState members = ArchivePane(Kinds[0], archive, {FileLine("x.txt")});
    // An empty selection is answered by a beep alone, while a refusal after the question leaves
    // that question in the list. Each case states both, so a stray beep or message fails it.
    const struct {
        const char* Case;
        TOperation Operation;
        TPaneState Source;
        TPaneState Target;
        bool TargetIsSource;
        std::deque<int> Answers;
        int Beeps;
        std::vector<std::string> Questions;
    } cases[] = {
        {"compress nothing", Compress, FolderPane(Source), FolderPane(Target), false, {}, 1, {}},
        {"uncompress nothing",
         Uncompress,
         FolderPane(Source),
         FolderPane(Target),
         false,
         {},
         1,
         {}},
        {"uncompress into an archive",
         Uncompress,
         FolderPane(Source, {FileLine("three.zip")}),
         members,
         false,
         {},
         0,
         {}},
        {"compress answered No",
         Compress,
         FolderPane(Source, {FileLine("-rf.txt")}),
         members,
         false,
         {IDNO},
         0,
         {"OK to compress 1 file \nfrom " + Source + "\nto " + archive}},
        {"uncompress answered No",
         Uncompress,
         members,
         FolderPane(Third),
         false,
         {IDNO},
         0,
         {"OK to uncompress 1 file \nto " + Third}},
        {"no archive among the files",
         Uncompress,
         FolderPane(Source, {FolderLine(Folder), FileLine("my file.txt")}),
         FolderPane(Third),
         false,
         {IDYES},
         0,
         {"OK to uncompress 2 files\nto " + Third}},
        {"New Archive cancelled",
         Compress,
         FolderPane(Source, {FileLine("-rf.txt")}),
         FolderPane(Target),
         false,
         {},
         0,
         {}},
        {"members into their own archive",
         Compress,
         members,
         members,
         true,
         {IDYES},
         0,
         {"OK to compress 1 file \nfrom " + archive + "\nto " + archive}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        // Also sets the beeps back to zero, so that each case is counted by itself.
        User = {};
        User.MessageAnswers = c.Answers;
        TOperationResult result;
        Run(c.Operation, c.Source, c.Target, result, c.TargetIsSource);
        EXPECT_EQ(result.Code, TOutcome::Cancelled);
        EXPECT_EQ(PanesToRead(c.Operation, result), RefreshNone);
        EXPECT_EQ(User.Beeps, c.Beeps);
        EXPECT_EQ(Texts(User.Messages), c.Questions);
    }
    // Checked once after the loop, since the runner counts across all the cases.
    EXPECT_EQ(Runner.Runs, 0);
    EXPECT_TRUE(ScratchFolders().empty());
    // The cancelled New Archive left no file behind either.
    EXPECT_EQ(Names(Target), std::vector<std::string>{"a.zip"});
}

// Names New Archive refuses are asked again; the one taken names the
// archive.
TEST_F(CompressSession, NewArchiveAsksAgainForAnEmptyNameOrOneWithASlash) {
    // The third answer also shows that an extension in mixed case is accepted and kept as typed:
    // the file is "Good Name.zIp".
    User.DialogAnswers = {NewArchive("", "ZIP"), NewArchive("../up", "ZIP"),
                          NewArchive("Good Name", "zIp")};
    RunDone(Compress, FolderPane(Source, {FileLine("café.txt")}), FolderPane(Target));
    // One message for each refused name; the accepted one brings no further question.
    EXPECT_EQ(User.Messages.size(), 2u);
    EXPECT_EQ(Names(Target), std::vector<std::string>{"Good Name.zIp"});
    EXPECT_EQ(Read(Kinds[0], Target + "/Good Name.zIp"), (TListing{{"café.txt", 5}}));
    // "../up" seen from the target folder would have landed here, one level above it.
    EXPECT_FALSE(test::Exists(Temp.File("up.zip")));
}

// A refused name stays in the field for the user to correct.
TEST_F(CompressSession, NewArchiveKeepsARefusedNameForCorrection) {
    User.DialogAnswers = {NewArchive("../up", "ZIP")}; // then Cancel
    TOperationResult result;
    Run(Compress, FolderPane(Source, {FileLine("café.txt")}), FolderPane(Target), result);
    EXPECT_EQ(result.Code, TOutcome::Cancelled);
    // The first dialog was refused and shown again, and the second was cancelled.
    EXPECT_EQ(User.Dialogs.size(), 2u);
    EXPECT_EQ(Choices.NewArchiveName.Text, "../up");
}

// Without a work folder there is no scratch folder, and the members are
// extracted nowhere else.
TEST_F(CompressSession, AMissingWorkFolderIsReportedAndNothingRuns) {
    // The archive has to be made while the work folder still exists; only the second Compress,
    // which starts from members, meets the missing one.
    User.DialogAnswers = {NewArchive("data", "ZIP")};
    RunDone(Compress, FolderPane(Source, {FileLine("-rf.txt")}), FolderPane(Target));
    std::filesystem::remove_all(Work);
    User = {};
    User.DialogAnswers = {NewArchive("moved", "ARJ")};
    TOperationResult result;
    Run(Compress, ArchivePane(Kinds[0], Target + "/data.zip", {FileLine("-rf.txt")}),
        FolderPane(Third), result);
    EXPECT_EQ(result.Code, TOutcome::Failed);
    ASSERT_EQ(User.Messages.size(), 1u);
    EXPECT_EQ(User.Messages[0].Caption, "Compress");
    EXPECT_NE(User.Messages[0].Text.find(Work + " does not exist"), std::string::npos)
        << User.Messages[0].Text;
    // The one run is the session that made data.zip; the failed Compress added none.
    EXPECT_EQ(Runner.Runs, 1);
    EXPECT_TRUE(Names(Third).empty());
    // Elsewhere is the process's current folder, where files extracted without a proper
    // destination would turn up.
    EXPECT_TRUE(Names(Elsewhere).empty());
    EXPECT_FALSE(FileExists(CommandFileName()));
}

// PAK keeps no folders and at most 12 characters of a name; ZOO takes no
// folders and Kestra's writer stores without compression. The user is told
// in the session's window (or, for ZOO's folders, before it), and the
// archive holds what it can.
TEST_F(CompressSession, WhatAKindCannotKeepIsToldAndTheArchiveHoldsTheRest) {
    // The name has 22 characters, over PAK's limit of 12, while "my file.txt" with 11 fits. The 4
    // bytes of content are the size expected in the ZOO archive.
    ASSERT_TRUE(WriteFile(Source + "/a rather long name.txt", "long"));
    const TSelection selection = {FileLine("a rather long name.txt"), FileLine("my file.txt"),
                                  FolderLine(Folder)};
    // The same selection loses different parts. PAK drops the long name but takes the folder's
    // file as plain "inner.txt"; ZOO keeps the long name but drops the folder with its file. Told
    // is looked for in the session's output, Messages among the dialogs shown before it.
    const struct {
        TKind Kind;
        const char* Told;
        std::vector<std::string> Messages;
        TListing Held;
    } cases[] = {
        {Kinds[3],
         "a rather long name.txt: ARC archives keep at most 12 characters of a name; it is not "
         "added.",
         {},
         {{"inner.txt", 40}, {"my file.txt", 11}}},
        {Kinds[2],
         "the files are stored without compression",
         {"Zoo will not compress directories.  All chosen directories will be ignored."},
         {{"a rather long name.txt", 4}, {"my file.txt", 11}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Kind.Extension);
        User = {};
        User.DialogAnswers = {NewArchive("limits", c.Kind.Extension)};
        TOperationResult result;
        const std::string output =
            Run(Compress, FolderPane(Source, selection), FolderPane(Target), result);
        // Leaving something out does not make the operation fail: the result is still Done, and
        // the user learns of it only from the text.
        EXPECT_EQ(result.Code, TOutcome::Done) << result.Message;
        EXPECT_NE(output.find(c.Told), std::string::npos) << output;
        EXPECT_EQ(Texts(User.Messages), c.Messages);
        EXPECT_EQ(Read(c.Kind, Target + "/limits." + Lower(c.Kind.Extension)), c.Held);
    }
}

} // namespace
} // namespace kestra
