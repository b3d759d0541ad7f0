/*
 * Checks where six archiver objects get their program names from: built-in defaults when there is
 * no settings file, otherwise their own section of it. Each table row gives a factory, a section,
 * the defaults and whether two further names are read, and both tests run over all rows. The
 * settings file is written before the object is made, because the names are compared straight
 * after construction.
 */
#include "drivers/arjobject.h"
#include "drivers/lharcobject.h"
#include "drivers/pakobject.h"
#include "drivers/pkzipobject.h"
#include "drivers/uueobject.h"
#include "drivers/zooobject.h"

#include "support/scripteduser.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>

namespace kestra {
namespace {

struct TProgramNames {
    std::string Comp;
    std::string Uncomp;
    std::string Fix;
    std::string SelfExtract;
};

struct TDriverCase {
    const char* Label;
    // A factory returning the base class lets one table hold objects of different classes.
    std::function<std::unique_ptr<TCompressionObject>(TDriverHost&)> Make;
    std::string Section;
    TProgramNames Defaults;
    // Where this is false, the fix and self-extract names must stay empty even though the test's
    // section sets both.
    bool ReadsFixAndSelfExtract;
};

void PrintTo(const TDriverCase& c, std::ostream* out) {
    *out << c.Label;
}

template <class TObject> std::unique_ptr<TCompressionObject> Make(TDriverHost& host) {
    return std::make_unique<TObject>(host);
}

// The strings are copies, so they outlive the temporary object that the tests create within the
// call.
TProgramNames NamesOf(const TCompressionObject& object) {
    return {object.CompName, object.UncompName, object.FixName, object.SelfExtractName};
}

void ExpectNames(const TProgramNames& actual, const TProgramNames& expected) {
    EXPECT_EQ(actual.Comp, expected.Comp);
    EXPECT_EQ(actual.Uncomp, expected.Uncomp);
    EXPECT_EQ(actual.Fix, expected.Fix);
    EXPECT_EQ(actual.SelfExtract, expected.SelfExtract);
}

class DriverObjectTest : public ::testing::TestWithParam<TDriverCase> {
protected:
    test::TScriptedUser User;
    test::TTempFolder Folder;
};

TEST_P(DriverObjectTest, TakesDefaultNamesWithoutSettingsFile) {
    TDriverHost host{User, User, Folder.File("no-such.ini")};
    ExpectNames(NamesOf(*GetParam().Make(host)), GetParam().Defaults);
}

// Each object reads its own section only, and a name is cut to the 59
// characters that the settings format gives it.
TEST_P(DriverObjectTest, ReadsProgramNamesOfItsOwnSection) {
    const std::string longName = "/opt/archivers/" + std::string(55, 'c');
    ASSERT_EQ(longName.size(), 70u);
    const std::string settings = Folder.File("kestra.ini");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before an object reads it. Sections with wrong names stand before and after the right
    // one, to catch a reader that ignores section borders.
    std::ofstream(settings) << "[Kestra]\nCompName=wrong\n\n"
                            << "[" << GetParam().Section << "]\n"
                            << "CompName=" << longName << "\n"
                            << "UncompName=/opt/my tools/unpack\n"
                            << "FixName=fixer\n"
                            << "SelfExtractName=maker\n\n"
                            << "[Other]\nUncompName=wrong\n";
    TDriverHost host{User, User, settings};

    const bool both = GetParam().ReadsFixAndSelfExtract;
    // Of the 70 characters, 59 remain: the 15 of the folder and 44 of the 55 letters.
    ExpectNames(NamesOf(*GetParam().Make(host)), {longName.substr(0, 59), "/opt/my tools/unpack",
                                                  both ? "fixer" : "", both ? "maker" : ""});
}

INSTANTIATE_TEST_SUITE_P(
    Drivers, DriverObjectTest,
    ::testing::Values(
        TDriverCase{"PkZip",
                    Make<TPkZipObject>,
                    "PKZIP",
                    {"pkzip", "pkunzip", "pkzipfix", "zip2exe"},
                    true},
        TDriverCase{"LhArc", Make<TLhArcObject>, "LHARC", {"lha_e", "lha_e", "", ""}, false},
        TDriverCase{"Zoo", Make<TZooObject>, "ZOO", {"zoo", "zoo", "", ""}, false},
        TDriverCase{"Pak", Make<TPakObject>, "PAK", {"pak", "pak", "", ""}, false},
        TDriverCase{"Arj", Make<TArjObject>, "ARJ", {"arj", "arj", "", ""}, false},
        TDriverCase{"Uue", Make<TUueObject>, "UUE", {"uudecode", "uuencode", "", ""}, false}),
    [](const auto& info) { return std::string(info.param.Label); });

} // namespace
} // namespace kestra
