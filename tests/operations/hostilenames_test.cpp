// The shared set of hostile names through every operation, the whole set at
// once wherever an operation takes a selection: with the real session
// runner, front-ends and archivers for what runs in a session. For each
// operation and each name the outcome is one of: done as asked, with the
// file's bytes intact ("kept"); not done, the user told so, and nothing of
// the name changed ("told"); anything else fails. No name may leave the
// canary behind anywhere, and what the operation was not asked to touch
// (the bystanders a pattern would match, the sources of a copy) keeps its
// bytes. The table of outcomes is printed when the program ends.

#include "drivers/arjobject.h"
#include "drivers/lharcobject.h"
#include "drivers/pakobject.h"
#include "drivers/pkzipobject.h"
#include "formats/bytes.h"
#include "operations/archiveview.h"
#include "operations/compress.h"
#include "operations/convert.h"
#include "operations/copymove.h"
#include "operations/delete.h"
#include "operations/duplicate.h"
#include "operations/rename.h"
#include "operations/scan.h"
#include "operations/special.h"
#include "operationsession.h"
#include "platform/files.h"
#include "support/caughtoutput.h"
#include "support/eicar.h"
#include "support/files.h"
#include "support/hostilenames.h"
#include "support/process.h"
#include "support/tmpfs.h"

#include <QString>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <map>
#include <optional>

namespace kestra {
namespace {

namespace fs = std::filesystem;
using test::Fnv;
using test::HostileNames;
using test::Line;

enum class TVerdict { Kept, Told, Failed, NotRun };

char Mark(TVerdict verdict) {
    constexpr char marks[] = {'K', 't', 'F', '-'};
    return marks[static_cast<int>(verdict)];
}

// Operation rows of the table, in the order the tests ran; printed once all
// have run, so that a run of the whole program gives the whole table.
class TTable : public testing::Environment {
public:
    static void Record(const std::string& operation, const std::vector<TVerdict>& verdicts) {
        Rows().emplace_back(operation, verdicts);
    }
    void TearDown() override;

private:
    using TRow = std::pair<std::string, std::vector<TVerdict>>;
    static std::vector<TRow>& Rows() {
        static std::vector<TRow> rows;
        return rows;
    }
    static std::string Classes(const std::vector<TVerdict>& verdicts, TVerdict which);
};

std::string TTable::Classes(const std::vector<TVerdict>& verdicts, TVerdict which) {
    std::string classes;
    for (std::size_t i = 0; i < verdicts.size(); ++i) {
        if (verdicts[i] == which) {
            classes += (classes.empty() ? "" : ", ") + HostileNames()[i].Class;
        }
    }
    return classes;
}

void TTable::TearDown() {
    if (Rows().empty()) {
        return;
    }
    std::printf("\nHostile names: K kept, t told it cannot be done (nothing changed), F FAILED, "
                "- not run\n");
    for (std::size_t i = 0; i < HostileNames().size(); ++i) {
        std::printf("%3zu %s\n", i + 1, HostileNames()[i].Class.c_str());
    }
    std::printf("%-22s", "");
    for (std::size_t i = 0; i < HostileNames().size(); ++i) {
        std::printf("%c", (i + 1) % 10 == 0 ? char('0' + (i + 1) / 10 % 10) : ' ');
    }
    std::printf("\n%-22s", "operation");
    for (std::size_t i = 0; i < HostileNames().size(); ++i) {
        std::printf("%c", char('0' + (i + 1) % 10));
    }
    std::printf("\n");
    for (const auto& [operation, verdicts] : Rows()) {
        std::printf("%-22s", operation.c_str());
        for (const TVerdict verdict : verdicts) {
            std::printf("%c", Mark(verdict));
        }
        for (const TVerdict notable : {TVerdict::Told, TVerdict::Failed}) {
            if (const std::string classes = Classes(verdicts, notable); !classes.empty()) {
                std::printf("  %s: %s", notable == TVerdict::Told ? "told" : "FAILED",
                            classes.c_str());
            }
        }
        std::printf("\n");
    }
    std::fflush(stdout);
}

testing::Environment* const Table = testing::AddGlobalTestEnvironment(new TTable);

// What a folder holds, each entry with a hash: of its bytes for a file, of
// its own snapshot for a folder, so that a name or a byte changed anywhere
// below shows; 0 for anything else.
using TTree = std::map<std::string, std::uint64_t>;

std::optional<std::uint64_t> HashOf(const std::string& path);

TTree Snapshot(const std::string& root) {
    TTree tree;
    for (const auto& entry : fs::directory_iterator(root)) {
        tree[entry.path().filename().string()] = HashOf(entry.path().string()).value_or(0);
    }
    return tree;
}

std::uint64_t TreeHash(const TTree& tree) {
    std::string text;
    for (const auto& [name, hash] : tree) {
        text += name + '\0' + std::to_string(hash) + '\n';
    }
    return Fnv(text);
}

bool CanaryBelow(const std::string& root) {
    return std::ranges::any_of(fs::recursive_directory_iterator(root), [](const auto& entry) {
        return entry.path().filename() == test::Canary;
    });
}

// The hash of the file or folder at path; none when there is neither.
std::optional<std::uint64_t> HashOf(const std::string& path) {
    const fs::file_status status = fs::symlink_status(path);
    if (fs::is_directory(status)) {
        return TreeHash(Snapshot(path));
    }
    if (!fs::is_regular_file(status)) {
        return std::nullopt;
    }
    const std::optional<std::string> content = test::ReadFile(path);
    return content ? std::optional(Fnv(*content)) : std::nullopt;
}

std::string BystanderContent(std::size_t index) {
    return test::ContentOf(1000 + index);
}

std::string Lower(std::string text) {
    std::ranges::transform(text, text.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

using TListing = std::map<std::string, std::uint64_t>; // member name, size
using TDialogAnswers = std::deque<test::TDialogAnswer>;

struct TKind {
    const char* Extension;
    TArchiverId Id;
};

void PrintTo(const TKind& kind, std::ostream* out) {
    *out << kind.Extension;
}

constexpr TKind Kinds[] = {{"ZIP", TArchiverId::Zip},
                           {"LZH", TArchiverId::Lzh},
                           {"ZOO", TArchiverId::Zoo},
                           {"PAK", TArchiverId::Pak},
                           {"ARJ", TArchiverId::Arj}};

class HostileNamesTest : public test::OperationSession {
protected:
    void SetUp() override {
        Fill(PaneFolder);
        fs::create_directories(Target);
        // LHArc and ARJ keep names as the user chose them only when told to
        // store path names; ARJ asks before it deletes what it moved.
        dynamic_cast<TLhArcObject&>(*Archivers.ArchiverById(TArchiverId::Lzh))
            .Recurse[TLhArcObject::StorePathNames] = true;
        dynamic_cast<TArjObject&>(*Archivers.ArchiverById(TArchiverId::Arj))
            .Recurse[TArjObject::StorePathNames] = true;
    }
    void TearDown() override { EXPECT_FALSE(CanaryBelow(Folder.Path)) << "a name ran a command"; }

    static std::size_t Count() { return HostileNames().size(); }
    static const std::string& NameOf(std::size_t index) { return HostileNames()[index].Name; }

    // What each name of the set and each bystander stands for: a file with
    // its own bytes, or, with Folders, a folder that holds one such file
    // under a plain name of its own.
    bool Folders = false;
    static std::string InnerName(std::size_t index) {
        return "in" + std::to_string(index) + ".txt";
    }
    static std::string BystanderInner(std::size_t index) {
        return "by" + std::to_string(index) + ".txt";
    }
    void Make(const std::string& path, const std::string& inner, const std::string& content) const {
        if (Folders) {
            ASSERT_TRUE(fs::create_directory(path)) << DisplayName(path);
            ASSERT_TRUE(test::WriteFile(path + "/" + inner, content)) << DisplayName(path);
        } else {
            ASSERT_TRUE(test::WriteFile(path, content)) << DisplayName(path);
        }
    }
    // The hash of what Make makes.
    std::uint64_t MadeHash(const std::string& inner, const std::string& content) const {
        return Folders ? TreeHash({{inner, Fnv(content)}}) : Fnv(content);
    }
    std::uint64_t Expected(std::size_t index) const {
        return MadeHash(InnerName(index), test::ContentOf(index));
    }
    std::uint64_t BystanderHash(std::size_t index) const {
        return MadeHash(BystanderInner(index), BystanderContent(index));
    }
    // The member a name of the set becomes in an archive that keeps folders.
    std::string StoredName(std::size_t index) const {
        return Folders ? NameOf(index) + "/" + InnerName(index) : NameOf(index);
    }

    // The set and the bystanders.
    void Fill(const std::string& folder) const {
        for (std::size_t i = 0; i < Count(); ++i) {
            Make(folder + "/" + NameOf(i), InnerName(i), test::ContentOf(i));
        }
        for (std::size_t i = 0; i < test::Bystanders().size(); ++i) {
            Make(folder + "/" + test::Bystanders()[i], BystanderInner(i), BystanderContent(i));
        }
    }
    void Renew() {
        for (const std::string& folder : {PaneFolder, Target}) {
            fs::remove_all(folder);
            fs::create_directories(folder);
        }
        Fill(PaneFolder);
        User = {};
    }

    // The tree of a folder that holds the bystanders and those of the set
    // that held says.
    TTree Holding(const std::vector<bool>& held, bool bystanders = true) const {
        TTree tree;
        for (std::size_t i = 0; i < Count(); ++i) {
            if (held[i]) {
                tree[NameOf(i)] = Expected(i);
            }
        }
        for (std::size_t i = 0; bystanders && i < test::Bystanders().size(); ++i) {
            tree[test::Bystanders()[i]] = BystanderHash(i);
        }
        return tree;
    }

    static TSelection Selection(const std::vector<std::string>& names) {
        TSelection selection;
        for (const std::string& name : names) {
            selection.push_back(Line(name));
        }
        return selection;
    }
    // The pane's lines of names: of files, or with Folders of folders.
    TSelection PaneSelection(const std::vector<std::string>& names) const {
        TSelection selection;
        for (const std::string& name : names) {
            selection.push_back(Folders ? test::FolderLine(name) : Line(name));
        }
        return selection;
    }
    static std::vector<std::string> SetNames() {
        std::vector<std::string> names;
        for (const auto& name : HostileNames()) {
            names.push_back(name.Name);
        }
        return names;
    }

    std::string Pane(const std::string& name) const { return PaneFolder + "/" + name; }
    static TPaneState FolderAt(const std::string& path) {
        return {path, TArchiverId::None, "", {}, {}};
    }
    TPaneState CaretPane(const std::string& name) const {
        const TListLine line = PaneSelection({name}).front();
        return {PaneFolder, TArchiverId::None, "", {line}, line};
    }
    static TPaneState ArchivePane(const TKind& kind, const std::string& archive,
                                  const std::vector<std::string>& members) {
        return {ParentOf(archive), kind.Id, archive, Selection(members), {}};
    }

    // Runs operation from source to target with the session's output
    // caught; the output.
    std::string Run(TOperation operation, TPaneState source, TPaneState target,
                    TOperationResult& result) {
        TOperationContext context = Context(std::move(source));
        context.Target = std::move(target);
        const std::string output = Folder.File("output");
        {
            test::TCaughtOutput caught(output);
            result = operation(context);
        }
        return test::ReadFile(output).value_or("");
    }
    std::string Run(TOperation operation, TPaneState source, TPaneState target = {}) {
        TOperationResult result;
        return Run(operation, std::move(source), std::move(target), result);
    }

    // Whether the user was told about name: in a message, or in what the
    // session showed.
    bool Told(const std::string& name, const std::string& output) const {
        const auto names = [&](const std::string& text) {
            return text.find(name) != std::string::npos ||
                   text.find(DisplayName(name)) != std::string::npos;
        };
        // ZOO tells once that it takes no folders at all.
        const auto folders = [&](const std::string& text) {
            return Folders && text.find("will not compress directories") != std::string::npos;
        };
        return names(output) || std::ranges::any_of(User.Messages, [&](const auto& message) {
                   return names(message.Text) || folders(message.Text);
               });
    }

    static TVerdict Judge(bool done, bool untouched, bool told) {
        if (done) {
            return TVerdict::Kept;
        }
        return untouched && told ? TVerdict::Told : TVerdict::Failed;
    }

    // Records the row and fails, naming them, for the names whose outcome
    // is not the one expected of the operation.
    void Record(const std::string& operation, const std::vector<TVerdict>& verdicts,
                const std::vector<TVerdict>& expected, const std::string& output = "") const {
        TTable::Record((Folders ? "folder " : "") + operation, verdicts);
        std::string wrong;
        for (std::size_t i = 0; i < Count(); ++i) {
            if (verdicts[i] != expected[i]) {
                wrong += "\n  " + HostileNames()[i].Class + " \"" + DisplayName(NameOf(i)) +
                         "\": " + Mark(verdicts[i]) + " where " + Mark(expected[i]) +
                         " was expected";
            }
        }
        EXPECT_TRUE(wrong.empty()) << operation << ":" << wrong << "\n" << output;
    }
    // Every name kept, but the one that no command line or list can carry.
    static std::vector<TVerdict> KeptButLineFeed() {
        std::vector<TVerdict> expected(Count(), TVerdict::Kept);
        for (std::size_t i = 0; i < Count(); ++i) {
            if (BreaksLine(NameOf(i))) {
                expected[i] = TVerdict::Told;
            }
        }
        return expected;
    }

    void CopyMoveAndDelete();
    void RenameAwayAndBackAndDuplicate();

    // The scanner gets a database of the test signature alone, for the rest
    // of the test.
    void UseEicarDatabase() {
        const std::string signatures = Folder.File("signatures");
        fs::create_directories(signatures);
        const test::TEicarDatabase database = test::MakeEicarDatabase(signatures);
        ASSERT_TRUE(database.Made) << database.PathOrError;
        ScanDatabase.emplace("KESTRA_SCAN_DATABASE", database.PathOrError);
    }
    std::optional<test::TScopedEnvironment> ScanDatabase;

    const std::string Target = Folder.File("target folder");
    test::TScopedEnvironment AnswerYes{"ARJ_SW", "-y"};
};

// The set as folders, each holding one file: they go through the recursive
// copy, move and delete, the include lists' "every file of the folder", the
// archivers' folders in member names and the scanner's recursion.
class HostileFolders : public HostileNamesTest {
protected:
    HostileFolders() { Folders = true; }
};

// Copy and Move work without a shell: every name goes, and only the set;
// a move to another file system copies each file and deletes it, and the
// folders after them. What is deleted to the trash arrives in the trash's
// files under its name; the trash (Qt's) names entries by text and adds
// endings to their names, so it takes no name that is no UTF-8, nor one too
// long for "-0001" and ".trashinfo": the user is asked whether it goes for
// good, and says no.
void HostileNamesTest::CopyMoveAndDelete() {
    const std::string dataHome = Folder.File("data home");
    const test::TTmpfs other(1 << 20);
    enum TArrival { InTarget, InTrash, Elsewhere };
    const struct {
        const char* Operation;
        TOperation Run;
        bool SourceKept;
        bool TargetGets;
        TArrival Arrival;
    } cases[] = {
        {"copy", CopySelection, true, true, InTarget},
        {"move", MoveSelection, false, true, InTarget},
        {"move elsewhere", MoveSelection, false, true, Elsewhere},
        {"delete", Delete, false, false, InTarget},
        {"to trash", Delete, false, true, InTrash},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Operation);
        Renew();
        ToTrash = c.Arrival == InTrash;
        const test::TScopedEnvironment ownTrash("XDG_DATA_HOME", dataHome);
        const std::string target = c.Arrival == Elsewhere ? other.Path : Target;
        const std::string arrivals = c.Arrival == InTrash ? dataHome + "/Trash/files" : target;
        const std::string output =
            Run(c.Run, FolderPane(PaneSelection(SetNames())), FolderAt(target));
        std::vector<TVerdict> verdicts;
        std::vector<bool> inSource;
        std::vector<bool> inTarget;
        for (std::size_t i = 0; i < Count(); ++i) {
            const auto source = HashOf(Pane(NameOf(i)));
            const auto arrived = HashOf(arrivals + "/" + NameOf(i));
            const bool done =
                (source == Expected(i)) == c.SourceKept && (arrived == Expected(i)) == c.TargetGets;
            const bool untouched = source == Expected(i) && !arrived;
            verdicts.push_back(Judge(done, untouched, Told(NameOf(i), output)));
            inSource.push_back(source.has_value());
            inTarget.push_back(arrived.has_value());
        }
        std::vector<TVerdict> expected(Count(), TVerdict::Kept);
        for (std::size_t i = 0; ToTrash && i < Count(); ++i) {
            const std::string& name = NameOf(i);
            if (QString::fromUtf8(name).toUtf8().toStdString() != name ||
                name.size() + std::string_view("-0001.trashinfo").size() > NAME_MAX) {
                expected[i] = TVerdict::Told;
            }
        }
        Record(c.Operation, verdicts, expected, output);
        EXPECT_EQ(Snapshot(PaneFolder), Holding(inSource));
        EXPECT_EQ(Snapshot(arrivals), Holding(inTarget, false));
    }
    EXPECT_EQ(Runner.Runs, 0);
}

TEST_F(HostileNamesTest, CopyMoveAndDeleteInAFolder) {
    CopyMoveAndDelete();
}

TEST_F(HostileFolders, CopyMoveAndDeleteInAFolder) {
    CopyMoveAndDelete();
}

// Rename and Duplicate take one name at a time, as the caret line's or as
// the typed one: each name is renamed away and back again, and duplicated.
void HostileNamesTest::RenameAwayAndBackAndDuplicate() {
    std::vector<TVerdict> away;
    std::vector<TVerdict> back;
    std::vector<TVerdict> duplicated;
    for (std::size_t i = 0; i < Count(); ++i) {
        const std::string& name = NameOf(i);
        SCOPED_TRACE(DisplayName(name));
        const std::string plain = "renamed " + std::to_string(i);
        const auto run = [&](TOperation operation, const std::string& caret,
                             const std::string& typed, const std::string& made) {
            User.Messages.clear();
            User.InputAnswers = {typed};
            operation(Context(CaretPane(caret)));
            const bool done = HashOf(Pane(made)) == Expected(i) &&
                              HashOf(Pane(caret)).has_value() == (operation == Duplicate);
            const bool untouched = HashOf(Pane(caret)) == Expected(i) && !test::Exists(Pane(made));
            return Judge(done, untouched, !User.Messages.empty());
        };
        away.push_back(run(Rename, name, plain, plain));
        back.push_back(away.back() == TVerdict::Kept ? run(Rename, plain, name, name)
                                                     : TVerdict::NotRun);
        // The copy's name is the set's name too: one more character, or the
        // last one changed where there is no room.
        const std::string copy = name.size() < 255 ? name + "~" : name.substr(0, 254) + "~";
        duplicated.push_back(run(Duplicate, name, copy, copy));
    }
    Record("rename away", away, std::vector(Count(), TVerdict::Kept));
    Record("rename back", back, std::vector(Count(), TVerdict::Kept));
    Record("duplicate", duplicated, std::vector(Count(), TVerdict::Kept));
    EXPECT_EQ(Runner.Runs, 0);
}

TEST_F(HostileNamesTest, RenameAwayAndBackAndDuplicate) {
    RenameAwayAndBackAndDuplicate();
}

TEST_F(HostileFolders, RenameAwayAndBackAndDuplicate) {
    RenameAwayAndBackAndDuplicate();
}

class HostileArchive : public HostileNamesTest, public testing::WithParamInterface<TKind> {
protected:
    // The files an archive holds and their sizes, as the pane reads them.
    TListing Read(const TKind& kind, const std::string& archive) {
        TArchiveDirectory directory;
        EXPECT_EQ(ReadArchive(KindOf(kind.Id), archive, directory), 0) << archive;
        TListing listing;
        for (const TArchiveMember& member : directory.Members) {
            listing[std::string(member.Name)] = member.Size;
        }
        return listing;
    }

    // The row of a compress into archive from a listing read afterwards:
    // each name held with its size, or told and left out; and nothing else
    // in the archive than the set and what was there before.
    std::vector<TVerdict> Held(const TListing& listing, const TListing& before,
                               const std::string& output) const {
        std::vector<TVerdict> verdicts;
        TListing rest = listing;
        for (std::size_t i = 0; i < Count(); ++i) {
            const auto member = listing.find(StoredName(i));
            const bool held = member != listing.end();
            verdicts.push_back(Judge(held && member->second == test::ContentOf(i).size(), !held,
                                     Told(NameOf(i), output)));
            rest.erase(StoredName(i));
            // zip keeps an entry of its own for each folder it took.
            if (held && Folders) {
                rest.erase(NameOf(i) + "/");
            }
        }
        EXPECT_EQ(rest, before);
        return verdicts;
    }

    // The members of the set an archive holds.
    std::vector<std::string> HeldNames(const TListing& listing) const {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < Count(); ++i) {
            if (listing.contains(StoredName(i))) {
                names.push_back(StoredName(i));
            }
        }
        return names;
    }
    // The row expected of what works on the members an archive holds: kept,
    // but where the members are named on a list, one that no list carries.
    std::vector<TVerdict> HeldRow(const TListing& listing, bool listed = true) const {
        std::vector<TVerdict> expected(Count(), TVerdict::NotRun);
        for (std::size_t i = 0; i < Count(); ++i) {
            if (listing.contains(StoredName(i))) {
                expected[i] = listed && BreaksLine(StoredName(i)) ? TVerdict::Told : TVerdict::Kept;
            }
        }
        return expected;
    }

    // Whether a kind is expected to leave name (of a folder with folder) out
    // and tell the user. No include list carries a line feed, nor a file's
    // "*", which it reads as every file. zip reads a carriage return as the
    // end of a name; a ZOO archive keeps names of at most 254 bytes; arc
    // (PAK) at most 12 characters, and takes '?' as a wildcard and '\\' as a
    // folder separator; ARJ takes '*', '?', '[' as wildcards and '\\' as a
    // folder separator, drops blanks at either end of the line (a folder's
    // ends in "/*") and cannot take a name of dots and blanks alone.
    static bool LeftOut(const TKind& kind, const std::string& name, bool folder = false) {
        if (BreaksLine(name) || (!folder && name == "*")) {
            return true;
        }
        switch (kind.Id) {
        case TArchiverId::Zip:
            return name.find('\r') != std::string::npos;
        case TArchiverId::Zoo:
            return name.size() > 254;
        case TArchiverId::Pak:
            return name.size() > 12 || name.find_first_of("\\?") != std::string::npos;
        case TArchiverId::Arj:
            return name.find_first_of("*?[\\") != std::string::npos ||
                   std::string_view(" \t").find(name.front()) != std::string::npos ||
                   (!folder && std::string_view(" \t").find(name.back()) != std::string::npos) ||
                   name.find_first_not_of(". ") == std::string::npos;
        default:
            return false;
        }
    }
    // Whether Kestra puts folders into an archive of the kind. The ZOO
    // driver takes no folders and its add line keeps no folder names (ZOO's
    // ':'), so a member moved in from a folder would lose it; arc (PAK)
    // keeps none.
    static bool KeepsFolders(const TKind& kind) {
        return kind.Id != TArchiverId::Zoo && kind.Id != TArchiverId::Pak;
    }
    // The same as LeftOut for a folder of the name, listed as "NAME/*" and
    // held as "NAME/FILE": a kind that keeps no folders leaves every folder
    // out and tells so; an LZH archive separates folders with the byte 0xFF,
    // which no folder of its name can hold then. Otherwise the name is kept
    // or refused as for a file.
    static bool FolderLeftOut(const TKind& kind, const std::string& name) {
        return !KeepsFolders(kind) ||
               (kind.Id == TArchiverId::Lzh && name.find('\xff') != std::string::npos) ||
               LeftOut(kind, name, true);
    }
    // Whether a kind is expected to leave out a member of another archive
    // moved into it: as a file of its name; and where the member's name
    // holds a folder, arc (PAK) keeps none, LZH none whose name holds the
    // byte 0xFF, and ARJ none of dots and blanks alone.
    static bool MemberLeftOut(const TKind& kind, const std::string& member) {
        const std::size_t slash = member.rfind('/');
        if (slash == std::string::npos) {
            return LeftOut(kind, member);
        }
        const std::string folder = member.substr(0, slash);
        return LeftOut(kind, member) || kind.Id == TArchiverId::Pak ||
               (kind.Id == TArchiverId::Lzh && folder.find('\xff') != std::string::npos) ||
               (kind.Id == TArchiverId::Arj && folder.find_first_not_of(". ") == std::string::npos);
    }
    // The row expected of a compress into the kind: of the set from the pane
    // folder, or of the members moved from another archive's listing.
    std::vector<TVerdict> Expectation(const TKind& kind, const TListing* moved = nullptr) const {
        std::vector<TVerdict> expected;
        for (std::size_t i = 0; i < Count(); ++i) {
            if (moved == nullptr) {
                expected.push_back(LeftOutHere(kind, NameOf(i)) ? TVerdict::Told : TVerdict::Kept);
            } else if (!moved->contains(StoredName(i))) {
                expected.push_back(TVerdict::NotRun);
            } else {
                expected.push_back(MemberLeftOut(kind, StoredName(i)) ? TVerdict::Told
                                                                      : TVerdict::Kept);
            }
        }
        return expected;
    }
    bool LeftOutHere(const TKind& kind, const std::string& name) const {
        return Folders ? FolderLeftOut(kind, name) : LeftOut(kind, name);
    }

    // The archive of the kind made in the target folder.
    std::string TargetArchive(const TKind& kind) const {
        return Target + "/hostile." + Lower(kind.Extension);
    }
    // The bystanders' members an archive of the kind holds with their sizes;
    // arc (PAK) tells that it leaves the longer ones out. Bystander folders
    // are never compressed: a folder's name read as a pattern would bring
    // theirs in.
    TListing HeldBystanders(const TKind& kind) const {
        TListing bystanders;
        for (std::size_t i = 0; !Folders && i < test::Bystanders().size(); ++i) {
            if (!LeftOutHere(kind, test::Bystanders()[i])) {
                bystanders[test::Bystanders()[i]] = BystanderContent(i).size();
            }
        }
        return bystanders;
    }
    // The kind after kind; with Folders the next that keeps folders.
    const TKind& NextKind(const TKind& kind) const {
        const TKind* next = &Kinds[static_cast<std::size_t>(kind.Id) % std::size(Kinds)];
        while (Folders && !KeepsFolders(*next)) {
            next = &Kinds[static_cast<std::size_t>(next->Id) % std::size(Kinds)];
        }
        return *next;
    }
    std::string MovedArchive(const TKind& kind) const {
        return PaneFolder + "/moved." + Lower(kind.Extension);
    }
    // Moves the members of the set that archive holds (made) into a new
    // archive of the next kind in the pane folder; what that holds, the row
    // recorded.
    TListing MovedOn(const TKind& kind, const std::string& archive, const TListing& made) {
        const TKind& next = NextKind(kind);
        const std::string moved = MovedArchive(next);
        User = {};
        User.DialogAnswers = {{true, {"moved", next.Extension}}};
        const std::string output =
            Run(Compress, ArchivePane(kind, archive, HeldNames(made)), FolderAt(PaneFolder));
        const TListing into = test::Exists(moved) ? Read(next, moved) : TListing{};
        std::vector<TVerdict> verdicts = Held(into, {}, output);
        for (std::size_t i = 0; i < Count(); ++i) {
            if (!made.contains(StoredName(i))) {
                verdicts[i] = TVerdict::NotRun;
            }
        }
        Record(std::string(kind.Extension) + " to " + next.Extension, verdicts,
               Expectation(next, &made), output);
        EXPECT_TRUE(test::Names(WorkFolder).empty());
        return into;
    }

    // Compresses the set and the bystanders (as HeldBystanders has it) into
    // the target archive of the kind; what it holds, the row recorded.
    TListing Compressed(const TKind& kind) {
        std::vector<std::string> everything = SetNames();
        if (!Folders) {
            everything.insert(everything.end(), test::Bystanders().begin(),
                              test::Bystanders().end());
        }
        const TTree source = Snapshot(PaneFolder);
        User.DialogAnswers = {{true, {"hostile", kind.Extension}}};
        const std::string output =
            Run(Compress, FolderPane(PaneSelection(everything)), FolderAt(Target));
        // An archive that would hold nothing is not made.
        const std::string archive = TargetArchive(kind);
        const TListing made = test::Exists(archive) ? Read(kind, archive) : TListing{};
        Record("compress " + std::string(kind.Extension), Held(made, HeldBystanders(kind), output),
               Expectation(kind), output);
        EXPECT_EQ(Snapshot(PaneFolder), source);
        return made;
    }

    // Extracts names from archive into a fresh folder; the row.
    std::vector<TVerdict> Extracted(const TKind& kind, const std::string& archive,
                                    const std::vector<std::string>& names) {
        const std::string out = Folder.File("out " + std::string(kind.Extension));
        fs::create_directories(out);
        User.MessageAnswers = {IDYES};
        const std::string output =
            Run(Uncompress, ArchivePane(kind, archive, names), FolderAt(out));
        std::vector<bool> got;
        for (std::size_t i = 0; i < Count(); ++i) {
            got.push_back(HashOf(out + "/" + NameOf(i)) == Expected(i));
        }
        // A file under another name than the member's is an altered name:
        // no name left out counts as told then.
        const bool altered = Snapshot(out) != Holding(got, false);
        std::vector<TVerdict> verdicts;
        for (std::size_t i = 0; i < Count(); ++i) {
            const bool asked = std::ranges::find(names, StoredName(i)) != names.end();
            verdicts.push_back(asked ? Judge(got[i], !altered, Told(NameOf(i), output))
                                     : TVerdict::NotRun);
        }
        EXPECT_EQ(Snapshot(out), Holding(got, false)) << output;
        return verdicts;
    }
};

// One archive of the kind made from the set and the bystanders; the set
// extracted, shown, moved into an archive of the next kind, and deleted
// from it, leaving the bystanders.
TEST_P(HostileArchive, CompressUncompressViewMoveAndDelete) {
    const TKind& kind = GetParam();
    const std::string ext = kind.Extension;
    const std::string archive = TargetArchive(kind);
    const TListing made = Compressed(kind);
    const std::vector<std::string> held = HeldNames(made);
    const std::uint64_t archiveHash = HashOf(archive).value_or(0);

    const std::vector<TVerdict> expected = HeldRow(made);
    Record("uncompress " + ext, Extracted(kind, archive, held), expected);

    std::string output = Run(ArchiveView, ArchivePane(kind, archive, held));
    std::vector<TVerdict> shown;
    for (std::size_t i = 0; i < Count(); ++i) {
        const bool asked = made.contains(NameOf(i));
        const std::string mark = "<content " + std::to_string(i) + ">";
        shown.push_back(
            asked ? Judge(output.find(mark) != std::string::npos, true, Told(NameOf(i), output))
                  : TVerdict::NotRun);
    }
    Record("view " + ext, shown, expected);

    MovedOn(kind, archive, made);
    EXPECT_EQ(HashOf(archive), archiveHash);

    User = {};
    output = Run(Delete, ArchivePane(kind, archive, held));
    const TListing left = Read(kind, archive);
    std::vector<TVerdict> deleted;
    for (std::size_t i = 0; i < Count(); ++i) {
        const bool asked = made.contains(NameOf(i));
        const bool gone = !left.contains(NameOf(i));
        deleted.push_back(asked ? Judge(gone, !gone, Told(NameOf(i), output)) : TVerdict::NotRun);
    }
    Record("delete " + ext, deleted, expected);
    for (const auto& [name, size] : HeldBystanders(kind)) {
        EXPECT_EQ(left.contains(name) ? left.at(name) : 0, size) << name << " is a bystander";
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, HostileArchive, testing::ValuesIn(Kinds),
                         [](const auto& info) { return std::string(info.param.Extension); });

// The set as folders (the bystanders are folders too, and stay out),
// compressed with the recursion and paths the options offer and extracted
// with the folders.
class HostileFolderArchive : public HostileArchive {
protected:
    HostileFolderArchive() { Folders = true; }

    // The ZOO driver takes no folders, but ZOO keeps them: the set's folders
    // put into archive by the zoo front-end itself, each named on its line
    // as "every file of the folder". What it holds.
    TListing ZooWithFolders(const std::string& archive) {
        std::vector<std::string> line = {std::string(KESTRA_PROGRAM_DIR) + "/tools/zoo", "aP",
                                         archive};
        for (const std::string& name : SetNames()) {
            line.push_back("./" + name + "/*");
        }
        const test::TProgramRun zoo = test::RunProgram(line, PaneFolder);
        EXPECT_TRUE(test::Exists(archive)) << zoo.Output;
        return test::Exists(archive) ? Read(Kinds[2], archive) : TListing{};
    }
    void SetUp() override {
        HostileArchive::SetUp();
        auto& zip = dynamic_cast<TPkZipObject&>(*Archivers.ArchiverById(TArchiverId::Zip));
        zip.Recurse[0] = zip.Recurse[1] = true;
        zip.CreateSubdirectories = true;
        dynamic_cast<TLhArcObject&>(*Archivers.ArchiverById(TArchiverId::Lzh))
            .CreateSubdirectories = true;
        auto& pak = dynamic_cast<TPakObject&>(*Archivers.ArchiverById(TArchiverId::Pak));
        pak.RecurseSubdirectories = pak.CreateSubdirectories = true;
        dynamic_cast<TArjObject&>(*Archivers.ArchiverById(TArchiverId::Arj)).CreateSubdirectories =
            true;
    }
};

// Each folder compressed, extracted by its member into a fresh folder, and
// the archive scanned: extracted whole into the scanner's scratch folder,
// with the folders where the line keeps them (ZOO), and the scanner walks
// them. The members are then moved with their folders into an archive of
// the next kind that keeps folders.
TEST_P(HostileFolderArchive, CompressUncompressScanAndMove) {
    const TKind& kind = GetParam();
    const std::string ext = kind.Extension;
    const std::string archive = TargetArchive(kind);
    TListing made = Compressed(kind);
    // What ZOO does with folders it gets from elsewhere still counts.
    if (kind.Id == TArchiverId::Zoo) {
        made = ZooWithFolders(archive);
    }
    const std::uint64_t archiveHash = HashOf(archive).value_or(0);
    Record("uncompress " + ext, Extracted(kind, archive, HeldNames(made)), HeldRow(made));
    if (made.empty()) {
        return;
    }

    UseEicarDatabase();
    const TTree before = Snapshot(Target);
    User = {};
    const std::string output =
        Run(Scan, {Target, TArchiverId::None, "", Selection({BaseNameOf(archive)}), {}},
            FolderAt(PaneFolder));
    std::vector<TVerdict> scanned;
    for (std::size_t i = 0; i < Count(); ++i) {
        // Where the line extracts without folders the file stands alone.
        const bool scannedFile = output.find("/" + InnerName(i) + ": OK") != std::string::npos;
        scanned.push_back(made.contains(StoredName(i))
                              ? Judge(scannedFile, true, Told(NameOf(i), output))
                              : TVerdict::NotRun);
    }
    Record("scan " + ext, scanned, HeldRow(made, false), output);
    EXPECT_NE(output.find("clean: no virus found"), std::string::npos) << output;
    EXPECT_EQ(Snapshot(Target), before);
    EXPECT_TRUE(test::Names(WorkFolder).empty());

    MovedOn(kind, archive, made);
    EXPECT_EQ(HashOf(archive), archiveHash);
}

INSTANTIATE_TEST_SUITE_P(Kinds, HostileFolderArchive, testing::ValuesIn(Kinds),
                         [](const auto& info) { return std::string(info.param.Extension); });

// Archives that carry the set's names as their own file names, each holding
// one plain member: converted, scanned and listed, all at once.
class HostileArchiveNames : public HostileNamesTest {
protected:
    void SetUp() override {
        HostileNamesTest::SetUp();
        const std::string members = Folder.File("members");
        fs::create_directories(members);
        for (std::size_t i = 0; i < Count(); ++i) {
            const std::string member = MemberOf(i);
            ASSERT_TRUE(test::WriteFile(members + "/" + member, test::ContentOf(i)));
            const test::TProgramRun zip =
                test::RunProgram({"zip", "-q", "-j", members + "/made.zip", member}, members);
            ASSERT_EQ(zip.Status, 0) << zip.Output;
            fs::rename(members + "/made.zip", Pane(ArchiveOf(i)));
        }
    }

    static std::string MemberOf(std::size_t index) { return "m" + std::to_string(index) + ".txt"; }
    // The name with ".zip", cut where it would not fit.
    static std::string ArchiveOf(std::size_t index) {
        const std::string& name = NameOf(index);
        return name.substr(0, std::min<std::size_t>(name.size(), 251)) + ".zip";
    }

    // Runs operation on all the archives: at once those the operation can
    // take, and each of the others by itself, since an operation that cannot
    // write one of its lines runs none. The outputs of all.
    template <typename TAlone>
    std::string RunOnArchives(TOperation operation, const TAlone& alone,
                              const TDialogAnswers& answers = {}) {
        std::vector<std::vector<std::string>> batches(1);
        for (std::size_t i = 0; i < Count(); ++i) {
            if (alone(ArchiveOf(i))) {
                batches.push_back({ArchiveOf(i)});
            } else {
                batches.front().push_back(ArchiveOf(i));
            }
        }
        User = {};
        std::string output;
        for (const std::vector<std::string>& batch : batches) {
            User.DialogAnswers = answers;
            output += Run(operation, FolderPane(Selection(batch)));
        }
        return output;
    }
    static bool Unwritable(const std::string& name) { return BreaksLine(name); }
    // What ARJ takes as a wildcard in an archive's name.
    static bool NoArjArchive(const std::string& name) {
        return BreaksLine(name) || name.find_first_of("*?[") != std::string::npos;
    }
};

TEST_F(HostileArchiveNames, ConvertScanAndList) {
    const TTree before = Snapshot(PaneFolder);
    std::string output =
        RunOnArchives(Convert, NoArjArchive, {{true, {true, false, false, false, false}}});
    std::vector<TVerdict> converted;
    TTree expectedTree = before;
    for (std::size_t i = 0; i < Count(); ++i) {
        const std::string arj = WithExtension(Pane(ArchiveOf(i)), "arj");
        TArchiveDirectory directory;
        const bool made = test::Exists(arj);
        const bool done = made && ReadArchive(KindOf(TArchiverId::Arj), arj, directory) == 0 &&
                          directory.Members.size() == 1 &&
                          directory.Members[0].Name == MemberOf(i) &&
                          directory.Members[0].Size == test::ContentOf(i).size();
        converted.push_back(
            Judge(done, !made, Told(ArchiveOf(i), output) || Told(BaseNameOf(arj), output)));
        if (made) {
            expectedTree[fs::path(arj).filename().string()] = HashOf(arj).value_or(0);
        }
    }
    // ARJ takes its archive's name as a wildcard too.
    std::vector<TVerdict> convertible;
    for (std::size_t i = 0; i < Count(); ++i) {
        convertible.push_back(NoArjArchive(ArchiveOf(i)) ? TVerdict::Told : TVerdict::Kept);
    }
    Record("convert ZIP to ARJ", converted, convertible, output);
    EXPECT_EQ(Snapshot(PaneFolder), expectedTree) << output;
    EXPECT_TRUE(test::Names(WorkFolder).empty());

    UseEicarDatabase();
    const TTree converted2 = Snapshot(PaneFolder);
    output = RunOnArchives(Scan, Unwritable);
    std::vector<TVerdict> scanned;
    for (std::size_t i = 0; i < Count(); ++i) {
        scanned.push_back(Judge(output.find(MemberOf(i) + ": OK") != std::string::npos, true,
                                Told(ArchiveOf(i), output)));
    }
    Record("scan", scanned, std::vector(Count(), TVerdict::Kept), output);
    EXPECT_NE(output.find("clean: no virus found"), std::string::npos) << output;
    EXPECT_EQ(Snapshot(PaneFolder), converted2);
    EXPECT_TRUE(test::Names(WorkFolder).empty());

    output = RunOnArchives(ArchiveView, Unwritable);
    std::vector<TVerdict> listed;
    for (std::size_t i = 0; i < Count(); ++i) {
        listed.push_back(
            Judge(output.find(MemberOf(i)) != std::string::npos, true, Told(ArchiveOf(i), output)));
    }
    Record("view archives", listed, std::vector(Count(), TVerdict::Kept), output);
    EXPECT_EQ(Snapshot(PaneFolder), converted2);
}

// UUEncode and UUDecode take the caret line's file: each name encoded, the
// file taken away, and decoded again from the encoded one.
TEST_F(HostileNamesTest, UuEncodeAndDecode) {
    std::vector<TVerdict> encoded;
    std::vector<TVerdict> decoded;
    for (std::size_t i = 0; i < Count(); ++i) {
        const std::string& name = NameOf(i);
        SCOPED_TRACE(DisplayName(name));
        User = {};
        const std::string uue = name + ".uue";
        std::string output = Run(UuEncode, CaretPane(name));
        const bool made = test::Exists(Pane(uue));
        encoded.push_back(Judge(made && HashOf(Pane(name)) == Expected(i),
                                !made && HashOf(Pane(name)) == Expected(i), Told(name, output)));
        if (!made) {
            decoded.push_back(TVerdict::NotRun);
            continue;
        }
        fs::remove(Pane(name));
        output = Run(UuDecode, CaretPane(uue));
        decoded.push_back(
            Judge(HashOf(Pane(name)) == Expected(i), !test::Exists(Pane(name)), Told(uue, output)));
        fs::remove(Pane(uue));
        if (!test::Exists(Pane(name))) {
            ASSERT_TRUE(test::WriteFile(Pane(name), test::ContentOf(i)));
        }
    }
    // The encoded file's name is the name with ".uue": none fits beside a
    // name of 255 bytes.
    std::vector<TVerdict> encodable = KeptButLineFeed();
    std::vector<TVerdict> decodable = KeptButLineFeed();
    for (std::size_t i = 0; i < Count(); ++i) {
        if (NameOf(i).size() + 4 > 255) {
            encodable[i] = TVerdict::Told;
        }
        if (encodable[i] == TVerdict::Told) {
            decodable[i] = TVerdict::NotRun;
        }
    }
    Record("uuencode", encoded, encodable);
    Record("uudecode", decoded, decodable);
    EXPECT_EQ(Snapshot(PaneFolder), Holding(std::vector(Count(), true)));
}

} // namespace
} // namespace kestra
