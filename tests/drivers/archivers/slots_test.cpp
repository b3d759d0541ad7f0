/*
 * Runs the same checks over the ARJ, LHarc, ZOO, PAK and UUE driver objects by pairing a factory
 * with a callable that asks the made object for one command part. The pairs are the parameters of
 * three suites: one expects an empty part, one a line that begins with a given program, one a
 * refusal when the archive name holds a control character. The bench records what the user was
 * shown, so the tests can also tell that a driver stayed silent. The last suite builds no object:
 * it writes tiny archives and hands them to ReadArchive, which picks its reader by archiver kind.
 */
#include "drivers/archiverkinds.h"
#include "drivers/arjobject.h"
#include "drivers/lharcobject.h"
#include "drivers/pakobject.h"
#include "drivers/uueobject.h"
#include "drivers/zooobject.h"

#include "archivertest.h"

#include <fstream>
#include <set>
#include <tuple>

namespace kestra {
namespace {

using test::List1;
using TMake = std::function<std::unique_ptr<TCompressionObject>(TDriverHost&)>;
// A slot's part for archive, in script.
using TSlot = std::function<TCommandPart(TCompressionObject&, const TCommandScript& script,
                                         const std::string& archive)>;

// Returns the base pointer for every driver, so that Make<TArjObject> and its siblings all fit
// TMake and can stand in one table.
template <class TObject> std::unique_ptr<TCompressionObject> Make(TDriverHost& host) {
    return std::make_unique<TObject>(host);
}

const std::string Archive = "/data/a.arc";

// Label becomes the last part of the test's name through the name generators below, so it must be
// unique within its suite and hold only letters, digits and underscores.
struct TSlotCase {
    std::string Label;
    TMake Make;
    TSlot Slot;
    // Read by ProgramTest alone; rows of the other suites leave it empty.
    std::string Program = ""; // the program that begins the line
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TSlotCase. Without it a failing test would show the parameter as a dump of bytes.
void PrintTo(const TSlotCase& c, std::ostream* out) {
    *out << c.Label;
}

// The request carries a list name but no selection, and the final false asks for files to be
// added, not moved.
const TSlot Compress = [](TCompressionObject& o, const TCommandScript& s, const std::string& a) {
    return o.CompressCommand(s, a, {List1()}, false);
};
// A request of std::nullopt means the whole archive, so no member names are involved.
const TSlot Uncompress = [](TCompressionObject& o, const TCommandScript& s, const std::string& a) {
    return o.UncompressCommand(s, a, std::nullopt);
};
const TSlot View = [](TCompressionObject& o, const TCommandScript& s, const std::string& a) {
    return o.ViewFilesCommand(s, a, std::nullopt);
};
const TSlot List = [](TCompressionObject& o, const TCommandScript& s, const std::string& a) {
    return o.ListCommand(s, a);
};
const TSlot ExtractAll = [](TCompressionObject& o, const TCommandScript& s, const std::string& a) {
    return o.ExtractAllCommand(s, a);
};
const TSlot Fix = [](TCompressionObject& o, const TCommandScript& s, const std::string& a) {
    return o.FixCommand(s, a);
};
const TSlot Test = [](TCompressionObject& o, const TCommandScript& s, const std::string& a) {
    return o.TestCommand(s, a);
};
const TSlot Comment = [](TCompressionObject& o, const TCommandScript& s, const std::string& a) {
    return o.CommentCommand(s, a);
};
const TSlot SelfExtract = [](TCompressionObject& o, const TCommandScript& s, const std::string& a) {
    return o.SelfExtractCommand(s, a);
};
const TSlot Delete = [](TCompressionObject& o, const TCommandScript& s, const std::string& a) {
    return o.DeleteCommand(s, a, {List1()});
};
// The UUE object's own two lines.
const TSlot Decode = [](TCompressionObject& o, const TCommandScript&, const std::string& a) {
    // The cast to a reference throws std::bad_cast for any other object, so Decode and Encode may
    // only be paired with Make<TUueObject>.
    return dynamic_cast<TUueObject&>(o).DecodeCommand(a);
};
const TSlot Encode = [](TCompressionObject& o, const TCommandScript&, const std::string& a) {
    return dynamic_cast<TUueObject&>(o).EncodeCommand(a);
};

// --- Slots kept from the base -------------------------------------------------

class BaseSlotTest : public ::testing::TestWithParam<TSlotCase> {};

// No line, no list and no reason: an operation's other lines still run.
TEST_P(BaseSlotTest, GivesNothingAndIsNoFailure) {
    // Only Host and User of the bench are used, as the row's factory makes the object; that is why
    // the base type will do as its argument. Being declared first, the bench is also destroyed
    // after the object that was made with its host.
    test::TBench<TCompressionObject> bench;
    const auto object = GetParam().Make(bench.Host);
    EXPECT_EQ(GetParam().Slot(*object, {}, Archive), TCommandPart{});
    EXPECT_TRUE(bench.User.Messages.empty());
    EXPECT_TRUE(bench.User.InputRequests.empty());
}

// UUE has a row for each of the ten general slots. LhArcComment and ZooSelfExtract match the
// exceptions in ProgramCases, so a driver that gains a line of its own for one of these must lose
// its row here and its exception there.
INSTANTIATE_TEST_SUITE_P(
    Drivers, BaseSlotTest,
    ::testing::Values(
        TSlotCase{"ArjFix", Make<TArjObject>, Fix}, TSlotCase{"LhArcFix", Make<TLhArcObject>, Fix},
        TSlotCase{"LhArcComment", Make<TLhArcObject>, Comment},
        TSlotCase{"ZooFix", Make<TZooObject>, Fix},
        TSlotCase{"ZooSelfExtract", Make<TZooObject>, SelfExtract},
        TSlotCase{"PakFix", Make<TPakObject>, Fix},
        TSlotCase{"UueCompress", Make<TUueObject>, Compress},
        TSlotCase{"UueUncompress", Make<TUueObject>, Uncompress},
        TSlotCase{"UueView", Make<TUueObject>, View}, TSlotCase{"UueList", Make<TUueObject>, List},
        TSlotCase{"UueExtractAll", Make<TUueObject>, ExtractAll},
        TSlotCase{"UueFix", Make<TUueObject>, Fix}, TSlotCase{"UueTest", Make<TUueObject>, Test},
        TSlotCase{"UueComment", Make<TUueObject>, Comment},
        TSlotCase{"UueSelfExtract", Make<TUueObject>, SelfExtract},
        TSlotCase{"UueDelete", Make<TUueObject>, Delete}),
    [](const auto& info) { return info.param.Label; });

TEST(UueBaseSlots, ReadNoDirectoryAndSetNoCheckMarks) {
    test::TBench<TUueObject> bench;
    const auto object = bench.Make();
    TArchiveDirectory directory;
    // ReadArchive answers 0 for success and a negative number for failure; a readable path does
    // not help a kind that has no reader.
    EXPECT_LT(ReadArchive(KindOf(TArchiverId::Uue), bench.SettingsFile, directory), 0);
    EXPECT_TRUE(directory.Members.empty());
    object->UpdateMenuChecks();
    EXPECT_TRUE(bench.User.CheckMarks.empty());
}

// --- Which program each slot names ------------------------------------------

class ProgramTest : public ::testing::TestWithParam<TSlotCase> {};

TEST_P(ProgramTest, LineBeginsWithItsProgram) {
    test::TBench<TCompressionObject> bench;
    const auto object = GetParam().Make(bench.Host);
    // Two different marker words replace the default program names, so the line shows which of the
    // two fields the slot used.
    object->CompName = "COMP";
    object->UncompName = "UNCOMP";
    const TCommandPart part = GetParam().Slot(*object, {}, Archive);
    // An assertion that ends the test, because the next check indexes Lines[0].
    ASSERT_EQ(part.Lines.size(), 1u);
    // Cuts the line at its first blank: a line starting "COMP " gives "COMP". If there were no
    // blank, find would return npos and the whole line would be compared.
    EXPECT_EQ(part.Lines[0].substr(0, part.Lines[0].find(' ')), GetParam().Program)
        << part.Lines[0];
    EXPECT_FALSE(part.Failed());
}

// Every slot of the four archivers that writes a line, then the UUE
// object's two lines: the decoder is its CompName.
std::vector<TSlotCase> ProgramCases() {
    // The set names the slots this driver does not override; its entries must be spelled as in the
    // slots table, since they are matched as text.
    const std::vector<std::tuple<std::string, TMake, std::set<std::string>>> archivers = {
        {"Arj", Make<TArjObject>, {}},
        {"LhArc", Make<TLhArcObject>, {"Comment"}},
        {"Zoo", Make<TZooObject>, {"SelfExtract"}},
        {"Pak", Make<TPakObject>, {}},
    };
    const std::vector<std::tuple<std::string, TSlot, std::string>> slots = {
        {"Compress", Compress, "COMP"},
        {"Uncompress", Uncompress, "UNCOMP"},
        {"View", View, "UNCOMP"},
        {"List", List, "COMP"},
        {"ExtractAll", ExtractAll, "UNCOMP"},
        {"Test", Test, "COMP"},
        {"Comment", Comment, "COMP"},
        {"SelfExtract", SelfExtract, "COMP"},
        {"Delete", Delete, "COMP"}};
    // Four drivers times nine slots are 36 pairs; the two exceptions leave 34, and the two UUE
    // lines bring the total back to 36.
    std::vector<TSlotCase> cases;
    for (const auto& [driver, make, keptFromBase] : archivers) {
        for (const auto& [slotName, slot, program] : slots) {
            if (!keptFromBase.contains(slotName)) {
                cases.push_back({driver + slotName, make, slot, program});
            }
        }
    }
    cases.push_back({"UueDecode", Make<TUueObject>, Decode, "COMP"});
    // Encoding runs the program in UncompName, the opposite of what the field's name suggests.
    cases.push_back({"UueEncode", Make<TUueObject>, Encode, "UNCOMP"});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Drivers, ProgramTest, ::testing::ValuesIn(ProgramCases()),
                         [](const auto& info) { return info.param.Label; });

// --- Words that would split a line ------------------------------------------

class LineBreakTest : public ::testing::TestWithParam<TSlotCase> {};

// The reason shows the name without its control characters; the operation
// shows it, the driver shows nothing.
TEST_P(LineBreakTest, LineIsLeftOutWithItsReason) {
    test::TBench<TCompressionObject> bench;
    const auto object = GetParam().Make(bench.Host);
    // The second name holds no newline but the byte 0x1A, which is refused with the same words.
    // The escape ends at the dot, as a dot is no hexadecimal digit.
    for (const std::string archive : {"two\nlines.arc", "cut\x1a.arc"}) {
        const TCommandPart part = GetParam().Slot(*object, {}, archive);
        EXPECT_TRUE(part.Lines.empty()) << archive;
        EXPECT_TRUE(part.Failed()) << archive;
        EXPECT_NE(part.Reason.find(DisplayName(archive)), std::string::npos) << part.Reason;
        EXPECT_NE(part.Reason.find("line break"), std::string::npos) << part.Reason;
    }
    EXPECT_TRUE(bench.User.Messages.empty());
}

// UUE is tested through Decode, because its Compress slot never gives a line or a reason.
INSTANTIATE_TEST_SUITE_P(Drivers, LineBreakTest,
                         ::testing::Values(TSlotCase{"Arj", Make<TArjObject>, Compress},
                                           TSlotCase{"LhArc", Make<TLhArcObject>, Compress},
                                           TSlotCase{"Zoo", Make<TZooObject>, Compress},
                                           TSlotCase{"Pak", Make<TPakObject>, Compress},
                                           TSlotCase{"Uue", Make<TUueObject>, Decode}),
                         [](const auto& info) { return info.param.Label; });

// --- The directory readers each object runs -----------------------------------

struct TReaderCase {
    const char* Label;
    TArchiverId Kind;
    // A std::string and not a C string, because these archives contain zero bytes.
    std::string EmptyArchive; // the smallest archive that holds no member
};

void PrintTo(const TReaderCase& c, std::ostream* out) {
    *out << c.Label;
}

// The oldest, 34-byte archive header, with the tag DC A7 C4 FD at 20 and
// its first entry at 34: the entry that closes the chain, the tag and
// positions of 0.
std::string EmptyZoo() {
    const std::string tag("\xDC\xA7\xC4\xFD", 4);
    // 34 bytes of header and 51 of entry, 85 in all, start as zeros, so only the fields that
    // matter are set below.
    std::string zoo(34 + 51, '\0');
    zoo.replace(20, tag.size(), tag);
    // The low byte of the first entry's position; the tag fills bytes 20 to 23 just before it, and
    // the higher bytes stay 0.
    zoo[24] = 34;
    return zoo.replace(34, tag.size(), tag);
}

class ReaderTest : public ::testing::TestWithParam<TReaderCase> {};

TEST_P(ReaderTest, EmptyArchiveOpensWithTheKindsReader) {
    test::TBench<TCompressionObject> bench;
    const std::string archive = bench.Folder.File("empty");
    // The temporary stream is closed at the end of this statement, so the bytes are on file before
    // ReadArchive opens it. Binary mode keeps them unchanged.
    std::ofstream(archive, std::ios::binary) << GetParam().EmptyArchive;

    TArchiveDirectory directory;
    EXPECT_EQ(ReadArchive(KindOf(GetParam().Kind), archive, directory), 0);
    EXPECT_TRUE(directory.Members.empty());
}

// Together with the test above this keeps two results apart: an archive without members is a
// success, a file that does not exist is a failure.
TEST_P(ReaderTest, MissingArchiveCannotBeRead) {
    test::TBench<TCompressionObject> bench;
    TArchiveDirectory directory;
    EXPECT_LT(ReadArchive(KindOf(GetParam().Kind), bench.Folder.File("none"), directory), 0);
}

// The explicit lengths are needed: built from the bare literal, the Arj string would stop at its
// first zero after two bytes and the Pak string after one.
INSTANTIATE_TEST_SUITE_P(Drivers, ReaderTest,
                         ::testing::Values(
                             // Header id 60 EA, then a basic header size of 0: the end marker.
                             TReaderCase{"Arj", TArchiverId::Arj,
                                         std::string("\x60\xEA\x00\x00", 4)},
                             // A header size byte of 0.
                             TReaderCase{"LhArc", TArchiverId::Lzh, std::string(1, '\0')},
                             TReaderCase{"Zoo", TArchiverId::Zoo, EmptyZoo()},
                             // The marker byte, then method 0.
                             TReaderCase{"Pak", TArchiverId::Pak, std::string("\x1A\x00", 2)}),
                         [](const auto& info) { return std::string(info.param.Label); });

} // namespace
} // namespace kestra
