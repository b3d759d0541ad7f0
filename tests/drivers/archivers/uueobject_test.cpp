/*
 * Compares the full text of the encode and decode lines with what TUueObject writes. A row holds a
 * function that sets options, a function that adds lines to a script and the expected text, and
 * test::ExpectLines takes the three together. Blanks count, including the two before the file name
 * in an encode line.
 */
#include "drivers/uueobject.h"

#include "archivertest.h"

namespace kestra {
namespace {

using TCase = test::TLineCase<TUueObject>;

// Leaves the object as constructed, which gives "-u -s 950 -h 0".
void Defaults(TUueObject&) {}

// The UUEncode command's call.
void Encode(TUueObject& o, TCommandScript& s) {
    s.Add(o.EncodeCommand("DATA.BIN"));
}

class UueLineTest : public ::testing::TestWithParam<TCase> {};

TEST_P(UueLineTest, WritesTheLine) {
    test::ExpectLines(GetParam());
}

const std::vector<TCase>& Cases() {
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::vector<TCase> cases = {
        {"encodeWithDefaults", Defaults, Encode, "uuencode -u -s 950 -h 0  DATA.BIN\n"},
        {"decode", Defaults,
         [](TUueObject& o, TCommandScript& s) { s.Add(o.DecodeCommand("DATA.UUE")); },
         "uudecode DATA.UUE\n"},
        {"xxEncode",
         [](TUueObject& o) {
             // The first flag alone selects -x.
             o.EncodingType = {true, false, false};
         },
         Encode, "uuencode -x -s 950 -h 0  DATA.BIN\n"},
        {"characterMappingTable",
         [](TUueObject& o) {
             // The third flag alone selects -t.
             o.EncodingType = {false, false, true};
         },
         Encode, "uuencode -t -s 950 -h 0  DATA.BIN\n"},
        {"noEncodingTypeStartsWithTheChecksums",
         [](TUueObject& o) {
             // With no flag set no encoding switch is written, and the first checksum flag brings
             // both -L and -c.
             o.EncodingType = {};
             o.Checksumming = {true, false};
         },
         Encode, "uuencode -L -c -s 950 -h 0  DATA.BIN\n"},
        {"lineButNoSectionChecksums",
         [](TUueObject& o) {
             o.Checksumming = {true, false};
         },
         Encode, "uuencode -u -L -c -s 950 -h 0  DATA.BIN\n"},
        {"noPaddingNoHeaderSwitch", [](TUueObject& o) { o.HeaderSize.Text = ""; }, Encode,
         "uuencode -u -s 950  DATA.BIN\n"},
        {"emptySectionSizeLeavesTwoBlanks", [](TUueObject& o) { o.SectionSize.Text = ""; }, Encode,
         "uuencode -u -s  -h 0  DATA.BIN\n"},
        {"sizesStoredByHandAreShellWords",
         [](TUueObject& o) {
             // Unquoted, the semicolon would end the command and $x would be expanded by the
             // shell.
             o.SectionSize.Text = "9;ls";
             o.HeaderSize.Text = "$x";
         },
         Encode, "uuencode -u -s '9;ls' -h '$x'  DATA.BIN\n"},
        {"oddFileNames", Defaults,
         [](TUueObject& o, TCommandScript& s) {
             // The "./" stops the leading dash from reading as a switch; the blank then makes the
             // whole word need quotes.
             s.Add(o.EncodeCommand("-r data.bin"));
             s.Add(o.DecodeCommand("my data.uue"));
         },
         "uuencode -u -s 950 -h 0  './-r data.bin'\nuudecode 'my data.uue'\n"},
        {"programsAsSetUp",
         [](TUueObject& o) {
             o.CompName = "/opt/uu/decode";
             o.UncompName = "/opt/uu/encode";
         },
         [](TUueObject& o, TCommandScript& s) {
             s.Add(o.DecodeCommand("A.UUE"));
             s.Add(o.EncodeCommand("A.BIN"));
         },
         "/opt/uu/decode A.UUE\n/opt/uu/encode -u -s 950 -h 0  A.BIN\n"},
    };
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Lines, UueLineTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.Label); });

} // namespace
} // namespace kestra
