/*
 * Checks how five archiver drivers load and save their options. A table lists, for each driver,
 * the keys of its section with a default and a second value, and a function that turns the
 * driver's fields back into texts in the same order. The tests write a settings file, construct a
 * driver from it, and compare those texts or the whole file it saves. Constructing a driver is
 * what reads the settings, so the file has to be complete before Make is called.
 */
#include "../savedsettings.h"
#include "drivers/arjobject.h"
#include "drivers/lharcobject.h"
#include "drivers/pakobject.h"
#include "drivers/uueobject.h"
#include "drivers/zooobject.h"
#include "platform/profile.h"

#include "archivertest.h"

#include <fstream>

namespace kestra {
namespace {

// One value of a section: the spelling the constructor reads it under, the
// spelling SaveSettings writes, its default and another value to store.
struct TKey {
    // May differ from Write in letter case, as with "volume" and "Volume".
    std::string Read;
    std::string Write;
    std::string Default;
    // Must differ from Default, or a key that is not read would go unnoticed. It must also survive
    // loading unchanged: Arj's "920131" fills its six-character field exactly, and a longer text
    // would come back cut.
    std::string Other;
};

using TValues = std::function<std::vector<std::string>(TCompressionObject&)>;

// Keys and the result of Values are compared position by position, so a key added to one needs its
// text at the same place in the other.
struct TSettingsCase {
    const char* Label;
    std::function<std::unique_ptr<TCompressionObject>(TDriverHost&)> Make;
    std::string Section;
    std::vector<TKey> Keys; // in the order of reading and of writing
    TValues Values;         // the object's options, one text per key
};

// Found by GoogleTest through argument-dependent lookup, so that a failing case is reported by its
// label.
void PrintTo(const TSettingsCase& c, std::ostream* out) {
    *out << c.Label;
}

template <class TObject> std::unique_ptr<TCompressionObject> Make(TDriverHost& host) {
    return std::make_unique<TObject>(host);
}

// Gives the flags in the form the settings file uses, first flag first: {true, false, false}
// becomes "100".
template <std::size_t N> std::string Flags(const std::array<bool, N>& flags) {
    std::string text;
    for (bool flag : flags) {
        text += flag ? '1' : '0';
    }
    return text;
}

// The check items are listed by name, so that their order is checked too.
const std::vector<TSettingsCase>& Cases() {
    static const std::vector<TSettingsCase> cases = {
        {"Arj",
         Make<TArjObject>,
         "ARJ",
         {{"CompAlg", "CompAlg", "01000", "00100"},
          {"Date", "Date", "0", "1"},
          {"DateFilter", "DateFilter", "", "920131"},
          {"volume", "Volume", "", "A"},
          {"workDir", "WorkDir", "", "/var/tmp/arj"},
          {"CompType", "CompType", "100", "010"},
          {"Recurse", "recurse", "00", "10"},
          {"extract", "extract", "10010", "00101"},
          {"UncompType", "UncompType", "100", "001"},
          {"CheckItems", "CheckItems", "010000", "100111"}},
         [](TCompressionObject& object) {
             // The unchecked downcast relies on this case's Make building a TArjObject. The single
             // Date flag is wrapped in an array so that Flags can turn it into "0" or "1".
             auto& o = static_cast<TArjObject&>(object);
             return std::vector<std::string>{
                 Flags(o.CompAlg),
                 Flags(std::array{o.Date}),
                 o.DateFilter.Text,
                 o.Volume.Text,
                 o.WorkDir.Text,
                 Flags(o.CompType),
                 Flags(o.Recurse),
                 Flags(o.extract),
                 Flags(o.UncompType),
                 Flags(std::array{o.MoveFiles, o.CreateSubdirectories, o.OverwriteExisting,
                                  o.ExtractVolumeLabel, o.CompPassword, o.UncompPassword})};
         }},
        {"LhArc",
         Make<TLhArcObject>,
         "LHARC",
         {{"CompType", "CompType", "100", "001"},
          {"Recurse", "recurse", "00", "01"},
          {"workDir", "WorkDir", "", "/var/tmp/lha"},
          {"extract", "extract", "10010", "00101"},
          {"CheckItems", "CheckItems", "000100", "110011"}},
         [](TCompressionObject& object) {
             // The default "000100" has its only 1 at index 3, which is CreateSubdirectories in
             // the array below.
             auto& o = static_cast<TLhArcObject&>(object);
             return std::vector<std::string>{
                 Flags(o.CompType), Flags(o.Recurse), o.WorkDir.Text, Flags(o.extract),
                 Flags(std::array{o.MoveFiles, o.DateOfLatestFile, o.StoreFilesOnly,
                                  o.CreateSubdirectories, o.OverwriteExisting,
                                  o.ExtractNewerOnly})};
         }},
        {"Zoo",
         Make<TZooObject>,
         "ZOO",
         {{"CompType", "CompType", "100", "010"},
          {"extract", "extract", "10010", "01001"},
          {"CheckItems", "CheckItems", "001000", "100011"}},
         [](TCompressionObject& object) {
             auto& o = static_cast<TZooObject&>(object);
             return std::vector<std::string>{
                 Flags(o.CompType), Flags(o.extract),
                 Flags(std::array{o.MoveFiles, o.StoreFilesOnly, o.CreateSubdirectories,
                                  o.OverwriteExisting, o.ExtractNewerOnly, o.ViewComments})};
         }},
        {"Pak",
         Make<TPakObject>,
         "PAK",
         {{"CompType", "CompType", "100", "001"},
          {"CompOverwrite", "CompOverwrite", "0010", "1000"},
          {"workDir", "WorkDir", "", "/tmp/pak"},
          {"CheckItems", "CheckItems", "000000000", "110100101"},
          {"extract", "extract", "10010", "00110"},
          {"UncompOverwrite", "UncompOverwrite", "0010", "0001"}},
         [](TCompressionObject& object) {
             // The stored value "110100101" turns on DateOfLatestFile, CommentArchiveFile,
             // MoveFiles, ViewComments and UncompPassword. Two flags swapped in the driver's order
             // would put a 1 in the wrong place.
             auto& o = static_cast<TPakObject&>(object);
             return std::vector<std::string>{
                 Flags(o.CompType),
                 Flags(o.CompOverwrite),
                 o.WorkDir.Text,
                 Flags(std::array{o.DateOfLatestFile, o.CommentArchiveFile, o.CommentAddedFiles,
                                  o.MoveFiles, o.CreateSubdirectories, o.UncompMoveFiles,
                                  o.ViewComments, o.CompPassword, o.UncompPassword}),
                 Flags(o.extract),
                 Flags(o.UncompOverwrite)};
         }},
        {"Uue",
         Make<TUueObject>,
         "UUE",
         {{"encodingType", "EncodingType", "010", "100"},
          {"Checksumming", "Checksumming", "01", "10"},
          {"SectionSize", "SectionSize", "950", "1200"},
          {"HeaderSize", "HeaderSize", "0", ""}},
         [](TCompressionObject& object) {
             // HeaderSize defaults to "0" and is stored as empty, so the driver must keep a key
             // that is present but empty and not fall back to its default.
             auto& o = static_cast<TUueObject&>(object);
             return std::vector<std::string>{Flags(o.EncodingType), Flags(o.Checksumming),
                                             o.SectionSize.Text, o.HeaderSize.Text};
         }},
    };
    return cases;
}

class SettingsTest : public ::testing::TestWithParam<TSettingsCase> {
protected:
    // Picks one member of each key through a pointer to member, so that Column(&TKey::Other) lines
    // up with what Values returns.
    std::vector<std::string> Column(std::string TKey::*field) const {
        std::vector<std::string> column;
        for (const TKey& key : GetParam().Keys) {
            column.push_back(key.*field);
        }
        return column;
    }

    // The section with every key under its read spelling and its other value.
    void WriteOtherValues() const {
        // The stream is local, so it is flushed and closed on return, before a driver opens the
        // file.
        std::ofstream file(Bench.SettingsFile);
        file << "[" << GetParam().Section << "]\n";
        for (const TKey& key : GetParam().Keys) {
            file << key.Read << "=" << key.Other << "\n";
        }
    }

    // New for each test, so the settings file does not exist until a test writes it.
    // MissingFileGivesTheDefaults depends on that.
    test::TBench<TCompressionObject> Bench;
};

TEST_P(SettingsTest, MissingFileGivesTheDefaults) {
    const auto object = GetParam().Make(Bench.Host);
    EXPECT_EQ(GetParam().Values(*object), Column(&TKey::Default));
}

TEST_P(SettingsTest, ReadsEachKeyUnderItsReadSpelling) {
    WriteOtherValues();
    const auto object = GetParam().Make(Bench.Host);
    EXPECT_EQ(GetParam().Values(*object), Column(&TKey::Other));
}

// Under the write spellings, in order, and nothing else: no program names.
TEST_P(SettingsTest, SavesUnderTheWriteSpellingsInOrder) {
    // Saving values other than the defaults shows that the driver writes what it holds; an
    // untouched driver could hide a key that is written with a fixed text.
    WriteOtherValues();
    const std::string saved = Bench.Folder.File("saved.ini");
    // The driver returned by Make is a temporary that lives until the end of this statement, long
    // enough to be saved.
    test::SaveSettingsTo(*GetParam().Make(Bench.Host), saved);

    std::string expected = "[" + GetParam().Section + "]\n";
    for (const TKey& key : GetParam().Keys) {
        expected += key.Write + "=" + key.Other + "\n";
    }
    // Comparing the whole file catches an extra key, a missing one, a wrong order and a wrong
    // spelling together.
    EXPECT_EQ(ReadWholeFile(saved), expected);
}

TEST_P(SettingsTest, SavedOptionsComeBackInANewObject) {
    WriteOtherValues();
    test::SaveSettingsTo(*GetParam().Make(Bench.Host), Bench.Folder.File("saved.ini"));

    // This host reads saved.ini instead of the bench's own settings file, so the values can only
    // have come through the save. Where Read and Write differ in case, the driver must also find
    // its key under the spelling it wrote.
    TDriverHost savedHost{Bench.User, Bench.User, Bench.Folder.File("saved.ini")};
    EXPECT_EQ(GetParam().Values(*GetParam().Make(savedHost)), Column(&TKey::Other));
}

INSTANTIATE_TEST_SUITE_P(Drivers, SettingsTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.Label); });

// A text longer than its field is cut, not rejected: 7 characters become 6 in DateFilter, 2 become
// 1 in Volume and 90 become 80 in WorkDir.
TEST(ArjSettings, TextsAreCutToTheirFields) {
    test::TBench<TArjObject> bench;
    // The unnamed stream is destroyed at the end of the statement, which closes the file before
    // Make reads it.
    std::ofstream(bench.SettingsFile)
        << "[ARJ]\nDateFilter=9201315\nvolume=CD\nworkDir=" << std::string(90, 'w') << "\n";
    const auto object = bench.Make();
    EXPECT_EQ(object->DateFilter.Text, "920131");
    EXPECT_EQ(object->Volume.Text, "C");
    EXPECT_EQ(object->WorkDir.Text, std::string(80, 'w'));
}

TEST(PakSettings, RecurseSubdirectoriesIsNeverStored) {
    test::TBench<TPakObject> bench;
    const auto object = bench.Make();
    // Command 305 toggles the flag from its default of false.
    object->OptionsDialog(305);
    // Stops here if the flag did not change, since the checks below would then pass without
    // proving anything.
    ASSERT_TRUE(object->RecurseSubdirectories);
    // Saves to the bench's own settings file, so that the next bench.Make() loads what was just
    // written.
    test::SaveSettingsTo(*object, bench.SettingsFile);

    // Leaving out the first letter matches both "Recurse" and "recurse", the two spellings other
    // drivers use.
    EXPECT_EQ(ReadWholeFile(bench.SettingsFile)->find("ecurse"), std::string::npos);
    // A second driver built from the saved file starts with the flag off, although it was on when
    // saved.
    EXPECT_FALSE(bench.Make()->RecurseSubdirectories);
}

} // namespace
} // namespace kestra
