// UUENCODE and UUDECODE end to end: the UUE driver's lines, run by vantor,
// done by Kestra's own codec; and the codec against sharutils.

#include "drivers/uueobject.h"
#include "shell/commandfile.h"
#include "toolsession.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace kestra {
namespace {

using namespace test;
using TNames = std::vector<std::string>;

// The name opens with a dash and holds a blank, a letter beyond ASCII, a dollar sign, brackets and
// quotes, so a command line that quotes it wrongly or takes it for an option fails these tests.
const std::string FileName = "-bin \xC3\xA4 $x [1] 'q'.dat";

// Every byte value, then a run of text: 5000 bytes, 112 encoded lines.
std::string BinaryData() {
    std::string data;
    // The first 256 bytes run from 0 to 255; after them i % 5 picks from the five characters of
    // "text ". Byte 256 is therefore an e, as 256 % 5 is 1.
    for (int i = 0; data.size() < 5000; ++i) {
        data += static_cast<char>(i < 256 ? i : "text "[i % 5]);
    }
    return data;
}

class UueTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Source and result get separate folders, so that a file found in Decoded can only have
        // come from decoding.
        for (const std::string& folder : {Work, Decoded}) {
            ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
        }
        WriteFile(Work + "/" + FileName, Data);
    }

    // Start, add and run belong together in this order, for encoding as for decoding. Running in
    // Work lets the command name the file without a path and puts the encoded files beside it.
    TSessionRun Encode() {
        Session.StartScript();
        Session.Add(Uue.EncodeCommand(FileName));
        return Session.Run(Work);
    }

    // The decoder writes into the folder the session runs in.
    TSessionRun Decode(const std::string& encoded) {
        Session.StartScript();
        Session.Add(Uue.DecodeCommand(encoded));
        return Session.Run(Decoded);
    }

    // Taking the source file out of the list leaves what the encoder wrote. The source must still
    // be in Work, since erase needs a position that exists.
    TNames EncodedFiles() {
        TNames files = FilesUnder(Work);
        files.erase(std::find(files.begin(), files.end(), FileName));
        return files;
    }

    // Members are built in the order they stand in: Uue takes Session.Host, and both paths come
    // from Session.Folder, so Session has to stay first.
    TToolSession Session;
    TUueObject Uue{Session.Host};
    const std::string Work = Session.Folder.File("work");
    const std::string Decoded = Session.Folder.File("decoded");
    const std::string Data = BinaryData();
};

struct TEncodingCase {
    const char* Title;
    int Encoding; // the flag of EncodingType that is on
    bool LineChecksums;
    bool SectionChecksums;
    const char* SectionSize;
    const char* HeaderSize;
    TNames Suffixes; // of the files written
};

std::ostream& operator<<(std::ostream& out, const TEncodingCase& c) {
    return out << c.Title;
}

class UueRoundTripTest : public UueTest, public ::testing::WithParamInterface<TEncodingCase> {};

TEST_P(UueRoundTripTest, DecodesWhatWasEncoded) {
    const TEncodingCase& c = GetParam();
    // Clearing the flags first matters because a default may be on; the next line then leaves
    // exactly one set.
    Uue.EncodingType = {};
    Uue.EncodingType[c.Encoding] = true;
    Uue.Checksumming = {c.LineChecksums, c.SectionChecksums};
    Uue.SectionSize.Text = c.SectionSize;
    Uue.HeaderSize.Text = c.HeaderSize;

    const TSessionRun encoded = Encode();
    EXPECT_EQ(encoded.Statuses, std::vector<int>{0}) << encoded.Output;
    TNames expected;
    for (const std::string& suffix : c.Suffixes) {
        expected.push_back(FileName + suffix);
    }
    ASSERT_EQ(EncodedFiles(), expected);

    // Only the first file is named, even where there are several; the decoder has to find the
    // other sections beside it.
    const TSessionRun decoded = Decode(Work + "/" + expected.front());
    EXPECT_EQ(decoded.Statuses, std::vector<int>{0}) << decoded.Output;
    EXPECT_EQ(ReadFile(Decoded + "/" + FileName), Data);
}

// The suffixes follow from the 112 encoded lines. Sections of 40 lines give 40, 40 and 32, so
// three files; 50 gives 50, 50 and 12; 30 gives three full ones and one of 22, so four. A size of
// 950 holds everything, and 0 also means a single file, which then has no numbered suffix.
INSTANTIATE_TEST_SUITE_P(
    Options, UueRoundTripTest,
    ::testing::Values(
        TEncodingCase{"UuDefaults", 1, false, true, "950", "0", {".uue"}},
        TEncodingCase{"XxSectionsAllChecksums", 0, true, true, "40", "", {".x01", ".x02", ".x03"}},
        TEncodingCase{"TableSectionsLineChecksumsPadding",
                      2,
                      true,
                      false,
                      "50",
                      "5",
                      {".u01", ".u02", ".u03"}},
        TEncodingCase{
            "UuSectionsNoChecksums", 1, false, false, "30", "0", {".u01", ".u02", ".u03", ".u04"}},
        TEncodingCase{"XxOneSectionNoChecksums", 0, false, false, "0", "", {".xxe"}}),
    [](const auto& info) { return std::string(info.param.Title); });

TEST_F(UueTest, DamagedSectionIsNamedAndNothingWritten) {
    Uue.SectionSize.Text = "40";
    EXPECT_EQ(Encode().Statuses, std::vector<int>{0});
    const std::string second = Work + "/" + FileName + ".u02";
    std::string text = ReadFile(second).value_or("");
    // A full encoded line stands for 45 bytes and starts with M, the character 32 + 45, so this
    // finds the first full data line behind the section's header.
    const std::size_t line = text.find("\nM");
    ASSERT_NE(line, std::string::npos);
    // Offset 1 is the M and offset 10 the ninth data character. A and B are both valid in the
    // encoding, so the line keeps its form and length and only the decoded bytes differ.
    text[line + 10] = text[line + 10] == 'A' ? 'B' : 'A';
    WriteFile(second, text);

    const TSessionRun run = Decode(Work + "/" + FileName + ".u01");
    ASSERT_EQ(run.Statuses.size(), 1u) << run.Output;
    EXPECT_NE(run.Statuses[0], 0);
    EXPECT_NE(run.Output.find("section 2 of 3 is damaged"), std::string::npos) << run.Output;
    EXPECT_EQ(run.Output.find("section 1 of 3 is damaged"), std::string::npos);
    EXPECT_EQ(run.Output.find("section 3 of 3 is damaged"), std::string::npos);
    EXPECT_TRUE(FilesUnder(Decoded).empty());
}

// A section line may announce any count: the decoder finds the sections it
// lacks among the files beside the one it is given, not by trying every
// announced number, and names the rest as one run.
TEST_F(UueTest, HugeSectionCountIsAnsweredAtOnce) {
    Uue.SectionSize.Text = "40";
    EXPECT_EQ(Encode().Statuses, std::vector<int>{0});
    for (const char* suffix : {".u01", ".u02", ".u03"}) {
        const std::string section = Work + "/" + FileName + suffix;
        std::string text = ReadFile(section).value_or("");
        const std::size_t count = text.find(" of 3 of file ");
        ASSERT_NE(count, std::string::npos) << suffix;
        // The digit 3 stands four characters into the text found, after the blank, "of" and
        // another blank. All three files get the same count, so that they still agree with each
        // other.
        text.replace(count + 4, 1, "2147483647");
        WriteFile(section, text);
    }

    const TSessionRun run = Decode(Work + "/" + FileName + ".u01");
    ASSERT_EQ(run.Statuses.size(), 1u) << run.Output;
    EXPECT_NE(run.Statuses[0], 0);
    EXPECT_NE(run.Output.find("sections 4 to 2147483647 of 2147483647 are missing."),
              std::string::npos)
        << run.Output;
    EXPECT_EQ(run.Output.find("section 2 of"), std::string::npos) << run.Output;
    EXPECT_EQ(run.Output.find("section 3 of"), std::string::npos) << run.Output;
    EXPECT_TRUE(FilesUnder(Decoded).empty());
}

TEST_F(UueTest, SharutilsDecodesSingleSectionOutput) {
    EXPECT_EQ(Encode().Statuses, std::vector<int>{0});
    // The -o switch overrides the name in the begin line, so the result lands in a file with a
    // plain name.
    const TProgramRun run = RunProgram(
        {"/usr/bin/uudecode", "-o", Decoded + "/out", Work + "/" + FileName + ".uue"}, Decoded);
    EXPECT_EQ(run.Status, 0) << run.Output;
    EXPECT_EQ(ReadFile(Decoded + "/out"), Data);
}

TEST_F(UueTest, DecodesSharutilsOutput) {
    // The name is handed over as $0, so the shell never parses it, and -- keeps its leading dash
    // from being read as a switch. The first $0 is the file to read, the second the name written
    // into the begin line.
    const TProgramRun encoded = RunProgram(
        {"sh", "-c", "/usr/bin/uuencode -- \"$0\" \"$0\" > sharutils.uue", FileName}, Work);
    ASSERT_EQ(encoded.Status, 0) << encoded.Output;
    const TSessionRun run = Decode(Work + "/sharutils.uue");
    EXPECT_EQ(run.Statuses, std::vector<int>{0}) << run.Output;
    EXPECT_EQ(ReadFile(Decoded + "/" + FileName), Data);
}

} // namespace
} // namespace kestra
