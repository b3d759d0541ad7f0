#pragma once

// Kestra's UU and XX codec: what the DOS UUENCODE and UUDECODE programs did,
// as pure functions over bytes and text.
//
// An encoded file is one or more sections, each a text of its own (a file,
// or a news or mail message), every line ending in a line feed:
//
//   section 1 of 3 of file data.bin    every section: its number and the count
//                                      (padding, -h)  first section: empty lines
//   table                              first section, with a table (-t): the 64
//   `!"#$%&'()*+,-./0123456789:;<=>?  characters that stand for the values 0
//   @ABCDEFGHIJKLMNOPQRSTUVWXYZ[\]^_   to 63, in two lines of 32
//   begin 644 data.bin                 first section: mode and name
//   M<60 characters>[c]                encoded lines: a length character, four
//   ...                                characters for each three bytes, and with
//                                      line checksums (-L) the sum of the line's
//                                      bytes modulo 64 as one more character
//   `                                  last section: the line of length 0
//   end                                last section: the end line
//   sum -r/size 01234/6789 section     with section checksums: the BSD sum
//                                      (sum -r) and size of the section's
//                                      encoded lines, each with its line feed
//   sum -r/size 23456/1000 entire input file
//                                      last section: the same of the data
//
// Sections are split after a number of encoded lines. A text without section
// lines (sharutils' uuencode writes none) is one section; lines before
// "begin" and after "end" are ignored, so plain single-section UU output
// decodes with sharutils' uudecode as well.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestra {

enum class TUuAlphabet {
    Uu,      // the characters from '`' (0) and '!' (1) to '_' (63)
    Xx,      // "+-", the digits, the capital and the small letters
    UuTable, // Uu, with the table written before "begin"
};

struct TUuEncodeOptions {
    TUuAlphabet Alphabet = TUuAlphabet::Uu;
    bool LineChecksums = false;
    bool SectionChecksums = true;
    std::size_t SectionLines = 0; // encoded lines per section; 0: one section
    std::size_t PaddingLines = 0; // empty lines at the start of the first section
};

// Whether a begin line can carry name: it holds no line feed, and does not
// end in a carriage return, which decoders take for part of a DOS line end.
bool IsEncodableName(std::string_view name);

// The sections' texts, in order. name must be encodable; mode is the file's
// permission bits.
std::vector<std::string> UuEncode(std::string_view data, std::string_view name, unsigned mode,
                                  const TUuEncodeOptions& options);

struct TUuDecodedFile {
    std::string Name; // as the begin line gives it
    unsigned Mode = 0;
    std::string Data;
};

struct TUuProblem {
    int Section = 0; // 0: the problem concerns no one section; else the (first) one it does
    std::string Text;
};

struct TUuDecodeResult {
    std::optional<TUuDecodedFile> File; // only when no problem was found
    std::vector<TUuProblem> Problems;
};

// Decodes the sections that text holds, in any order and from any number of
// concatenated texts; UU or XX is recognised from the first encoded line.
// Every problem found is given, each section's first one; sections missing
// one after the other are one problem.
TUuDecodeResult UuDecode(std::string_view text);

// The count of sections that text's section lines announce (0 when it has
// none) and the numbers of those it holds.
struct TUuSectionCount {
    int Total = 0;
    std::vector<int> Present;
};
TUuSectionCount CountUuSections(std::string_view text);

// The BSD checksum of "sum -r".
std::uint16_t BsdSum(std::string_view bytes);

} // namespace kestra
