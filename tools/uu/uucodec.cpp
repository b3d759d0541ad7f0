/*
 * Encodes bytes as UU or XX text in numbered sections and puts such text back together. Encoding
 * cuts the data into short lines, groups these into sections and adds heads, end line and sums.
 * Decoding splits the text at its section lines; one TDecoder then orders the sections, gives up
 * if the set is incomplete or mixed, and decodes them in turn, carrying the alphabet and the begin
 * and end marks from one to the next. Sections hold views of the input text, which must outlive
 * them. Faults are collected as problems, and a file is handed out only when there are none.
 */
#include "tools/uu/uucodec.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <map>

namespace kestra {

namespace {

// A multiple of 3, so that only the last line of the data can need padding: 45 bytes become 60
// characters plus the length character.
constexpr std::size_t BytesPerLine = 45;
constexpr std::size_t Values = 64;
constexpr std::size_t TableLineLength = 32;
// A character's position is its value. Apart from the first, value n is the character with ASCII
// code 32 + n, so 45 is 'M'.
constexpr std::string_view UuCharacters =
    "`!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_";
constexpr std::string_view XxCharacters =
    "+-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

constexpr std::string_view SectionWord = "section ";
constexpr std::string_view BeginWord = "begin ";
constexpr std::string_view EndLine = "end";
constexpr std::string_view TableLine = "table";
constexpr std::string_view SumWord = "sum -r/size ";
constexpr std::string_view SectionSumTail = " section";
constexpr std::string_view FileSumTail = " entire input file";

// ParseSumLine reads this form back. For the two bytes "ab" and the file tail it gives "sum
// -r/size 32914/2 entire input file".
std::string SumLine(std::string_view bytes, std::string_view tail) {
    char text[64];
    std::snprintf(text, sizeof text, "%05u/%zu", static_cast<unsigned>(BsdSum(bytes)),
                  bytes.size());
    return std::string(SumWord) + text + std::string(tail) + "\n";
}

// bytes may hold at most 63, since its size picks the length character. "Cat" becomes "#0V%T": '#'
// for 3 bytes, then the 24 bits 0x436174 cut into 16, 54, 5 and 52. With a checksum '8' follows,
// as 67 + 97 + 116 = 280 and 280 % 64 = 24.
std::string EncodeLine(std::string_view bytes, std::string_view characters, bool checksum) {
    std::string line(1, characters[bytes.size()]);
    unsigned sum = 0;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        unsigned group = 0;
        for (std::size_t j = 0; j < 3; ++j) {
            // A short last group is filled with zero bytes and still written as four characters;
            // the length character tells the decoder how many bytes to keep.
            const unsigned byte =
                i + j < bytes.size() ? static_cast<unsigned char>(bytes[i + j]) : 0;
            sum += i + j < bytes.size() ? byte : 0;
            group = group << 8 | byte;
        }
        for (int shift = 18; shift >= 0; shift -= 6) {
            line += characters[(group >> shift) & 63];
        }
    }
    if (checksum) {
        line += characters[sum % Values];
    }
    line += '\n';
    return line;
}

// --- Decoding ---------------------------------------------------------------

// The value of each character, -1 for characters that are none.
using TValueMap = std::array<int, 256>;

// If a character came twice, its later position would win, so a table is checked for repeats
// before it gets here.
TValueMap MapOf(std::string_view characters) {
    TValueMap map;
    map.fill(-1);
    for (std::size_t i = 0; i < characters.size(); ++i) {
        map[static_cast<unsigned char>(characters[i])] = static_cast<int>(i);
    }
    return map;
}

TValueMap UuMap() {
    TValueMap map = MapOf(UuCharacters);
    // Older encoders wrote a blank for 0.
    map[' '] = 0;
    return map;
}

// The cast keeps characters above 127 from becoming negative indexes.
int ValueOf(const TValueMap& map, char c) {
    return map[static_cast<unsigned char>(c)];
}

// Each group of up to 3 bytes takes 4 characters: 45 bytes give 60, 4 bytes give 8. The length and
// checksum characters are not counted.
std::size_t EncodedLength(std::size_t bytes) {
    return (bytes + 2) / 3 * 4;
}

// Whether line reads as an encoded line in map: known characters only, and
// as many as its length character announces (one more with a checksum).
bool Fits(std::string_view line, const TValueMap& map) {
    if (line.empty() ||
        !std::all_of(line.begin(), line.end(), [&map](char c) { return ValueOf(map, c) >= 0; })) {
        return false;
    }
    // Safe to convert only after the check above, which rules out -1. For "#0V%T" the expected
    // length is 4, and 4 or 5 characters may follow the '#'.
    const std::size_t expected = EncodedLength(static_cast<std::size_t>(ValueOf(map, line[0])));
    return line.size() - 1 == expected || line.size() - 1 == expected + 1;
}

// For lines of words only. In an encoded line a trailing blank may be a digit of value 0 and has
// to stay.
std::string_view Trimmed(std::string_view line) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) {
        line.remove_suffix(1);
    }
    return line;
}

// Reads a decimal number at the front of text and moves text past it. With no digits, or a number
// too large for int, text is left as it was.
std::optional<int> NumberAt(std::string_view& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data()) {
        return std::nullopt;
    }
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return value;
}

struct TSectionLine {
    int Number = 0;
    int Total = 0;
};

// "section N of M", then the end of the line or a blank.
std::optional<TSectionLine> ParseSectionLine(std::string_view line) {
    if (!line.starts_with(SectionWord)) {
        return std::nullopt;
    }
    line.remove_prefix(SectionWord.size());
    const std::optional<int> number = NumberAt(line);
    if (!number || !line.starts_with(" of ")) {
        return std::nullopt;
    }
    line.remove_prefix(4);
    const std::optional<int> total = NumberAt(line);
    // "section 2 of 3 of file A" passes, "section 2 of 3x" does not. Number ends up between 1 and
    // Total, which Ordered relies on when it names the gaps.
    if (!total || (!line.empty() && line.front() != ' ') || *number < 1 || *number > *total) {
        return std::nullopt;
    }
    return TSectionLine{*number, *total};
}

struct TSection {
    TSectionLine Place{1, 1};
    std::vector<std::string_view> Lines; // after the section line, without '\r'
};

// List holds at least one section even for empty text, so its front may be read without a check.
struct TSections {
    bool Headed = false;
    std::vector<TSection> List; // in the order found
};

// Once a section line is found, the lines before it are dropped, such as the head of a mail.
// Without any section line the whole text becomes section 1 of 1.
TSections SplitSections(std::string_view text) {
    TSections sections;
    TSection whole;
    while (!text.empty()) {
        // find gives npos for a last line without a newline; both min calls then stop at the end
        // of the text.
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        if (const std::optional<TSectionLine> place = ParseSectionLine(line)) {
            sections.Headed = true;
            sections.List.push_back({*place, {}});
        } else if (sections.Headed) {
            sections.List.back().Lines.push_back(line);
        } else {
            whole.Lines.push_back(line);
        }
    }
    if (!sections.Headed) {
        sections.List.push_back(std::move(whole));
    }
    return sections;
}

std::string SectionName(const TSectionLine& place) {
    return "section " + std::to_string(place.Number) + " of " + std::to_string(place.Total);
}

// "sum -r/size 01234/567<tail>": the sum and the size.
std::optional<std::pair<unsigned, std::size_t>> ParseSumLine(std::string_view line,
                                                             std::string_view tail) {
    line = Trimmed(line);
    // The blank that ends SumWord may also begin tail: "sum -r/size section"
    // is both, and holds no numbers.
    if (line.size() < SumWord.size() + tail.size() || !line.starts_with(SumWord) ||
        !line.ends_with(tail)) {
        return std::nullopt;
    }
    line.remove_prefix(SumWord.size());
    line.remove_suffix(tail.size());
    // NumberAt also takes a minus sign, but a negative number turns into a large unsigned one that
    // matches no 16-bit sum.
    const std::optional<int> sum = NumberAt(line);
    if (!sum || !line.starts_with('/')) {
        return std::nullopt;
    }
    line.remove_prefix(1);
    const std::optional<int> size = NumberAt(line);
    if (!size || !line.empty()) {
        return std::nullopt;
    }
    return std::pair{static_cast<unsigned>(*sum), static_cast<std::size_t>(*size)};
}

// Decodes the sections one after the other into one file.
class TDecoder {
public:
    TUuDecodeResult Run(const TSections& sections);

private:
    std::vector<const TSection*> Ordered(const TSections& sections);
    void DecodeSection(const TSection& section, bool first, bool last);
    std::size_t ReadHead(const TSection& section);
    std::optional<std::string> ReadTable(const TSection& section, std::size_t& at);
    bool ReadBegin(std::string_view line);
    std::optional<std::string> DecodeLine(std::string_view line);
    void CheckSums(const TSection& section, std::size_t at, std::string_view encoded, bool last);
    void Damaged(const TSectionLine& place, const std::string& what);
    void Missing(int first, int last, int total);
    void Problem(int section, std::string text) {
        Result.Problems.push_back({section, std::move(text)});
    }

    TUuDecodeResult Result;
    TUuDecodedFile File;
    // Empty until a table or the first encoded line settles the alphabet for the rest of the file.
    std::optional<TValueMap> Map;
    bool Begun = false;
    bool Ended = false;
};

// Returns the sections by rising number, as pointers into sections. The first one found sets the
// total, so it belongs to the set itself and the answer is not empty.
std::vector<const TSection*> TDecoder::Ordered(const TSections& sections) {
    const int total = sections.List.front().Place.Total;
    std::map<int, const TSection*> byNumber;
    for (const TSection& section : sections.List) {
        if (section.Place.Total != total) {
            Problem(section.Place.Number,
                    SectionName(section.Place) + " belongs to another file: " +
                        "the first section counts " + std::to_string(total) + " sections.");
        } else {
            // emplace keeps the entry already there, so of two sections with the same number the
            // first found is used.
            byNumber.emplace(section.Place.Number, &section);
        }
    }
    // The gaps between the sections present are named as runs: a section
    // line may announce billions of sections, and the problems must stay as
    // few as the sections the text holds.
    std::vector<const TSection*> ordered;
    // Wider than int because number + 1 would overflow for the largest number a section line can
    // give. With sections 1 and 4 of 5 present, 2 to 3 are named in the loop and 5 after it.
    long long next = 1;
    for (const auto& [number, section] : byNumber) {
        if (number > next) {
            Missing(static_cast<int>(next), number - 1, total);
        }
        ordered.push_back(section);
        next = number + 1LL;
    }
    if (next <= total) {
        Missing(static_cast<int>(next), total, total);
    }
    return ordered;
}

void TDecoder::Missing(int first, int last, int total) {
    Problem(first, first == last
                       ? SectionName({first, total}) + " is missing."
                       : "sections " + std::to_string(first) + " to " + std::to_string(last) +
                             " of " + std::to_string(total) + " are missing.");
}

TUuDecodeResult TDecoder::Run(const TSections& sections) {
    const std::vector<const TSection*> ordered = Ordered(sections);
    // With a section missing or foreign, decoding the rest would only add misleading problems.
    if (!Result.Problems.empty()) {
        return std::move(Result);
    }
    // Goes on after a damaged section, so that one run reports the damage in the others as well. A
    // single section is both first and last.
    for (const TSection* section : ordered) {
        DecodeSection(*section, section == ordered.front(), section == ordered.back());
    }
    if (Result.Problems.empty()) {
        Result.File = std::move(File);
    }
    return std::move(Result);
}

void TDecoder::Damaged(const TSectionLine& place, const std::string& what) {
    Problem(place.Number, SectionName(place) + " is damaged: " + what);
}

// The lines before the encoded ones in the first section: the optional table
// and the begin line. The index of the first encoded line, or the section's
// end after a problem.
std::size_t TDecoder::ReadHead(const TSection& section) {
    std::size_t at = 0;
    for (; at < section.Lines.size(); ++at) {
        const std::string_view line = Trimmed(section.Lines[at]);
        if (line == TableLine) {
            // ReadTable leaves at behind the table. With "table" at index 0 and two lines after
            // it, at becomes 3; the decrement below makes up for the loop's own increment, which
            // would otherwise skip the begin line.
            const std::optional<std::string> table = ReadTable(section, ++at);
            if (!table) {
                Damaged(section.Place, "its character table is not 64 different characters.");
                return section.Lines.size();
            }
            // A table given here keeps DecodeLine from guessing the alphabet.
            Map = MapOf(*table);
            --at;
        } else if (line.starts_with(BeginWord)) {
            // Untrimmed: a name may end in blanks.
            if (!ReadBegin(section.Lines[at])) {
                Damaged(section.Place, "its begin line gives no mode and name.");
                return section.Lines.size();
            }
            return at + 1;
        }
    }
    Problem(section.Place.Number, "no begin line: this is no UU or XX encoded file.");
    return at;
}

std::optional<std::string> TDecoder::ReadTable(const TSection& section, std::size_t& at) {
    std::string table;
    // Lines are joined untrimmed, as a blank may be one of the 64 characters. Lines that run past
    // 64 characters in total fail the size check below.
    while (table.size() < Values && at < section.Lines.size()) {
        table += section.Lines[at++];
    }
    // Sorting puts equal characters side by side, where adjacent_find sees them. The copy is
    // needed because the order in table gives the values.
    std::string sorted = table;
    std::sort(sorted.begin(), sorted.end());
    if (table.size() != Values ||
        std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) {
        return std::nullopt;
    }
    return table;
}

bool TDecoder::ReadBegin(std::string_view line) {
    line.remove_prefix(BeginWord.size());
    const std::size_t blank = line.find(' ');
    // Refuses an empty mode, a missing name and a line with no second blank.
    if (blank == 0 || blank == std::string_view::npos || blank + 1 == line.size()) {
        return false;
    }
    unsigned mode = 0;
    // The mode is octal and must fill the whole word: "644" gives 420, while "6x4" stops early and
    // is refused. Further blanks belong to the name.
    const auto [end, error] = std::from_chars(line.data(), line.data() + blank, mode, 8);
    if (error != std::errc() || end != line.data() + blank) {
        return false;
    }
    File.Mode = mode;
    File.Name = std::string(line.substr(blank + 1));
    Begun = true;
    return true;
}

// Gives the bytes of one line, or none if its length, characters or checksum do not fit. The first
// encoded line picks the alphabet: a full UU line starts with 'M', a full XX line with 'h', which
// UU does not have. If a line fits both, UU is taken.
std::optional<std::string> TDecoder::DecodeLine(std::string_view line) {
    if (!Map) {
        const TValueMap uu = UuMap();
        const TValueMap xx = MapOf(XxCharacters);
        Map = Fits(line, uu) ? uu : xx;
    }
    if (!Fits(line, *Map)) {
        return std::nullopt;
    }
    const std::size_t count = static_cast<std::size_t>(ValueOf(*Map, line[0]));
    std::string bytes;
    unsigned sum = 0;
    // Fits has made sure that all these characters exist and have values. The loops stop at count,
    // so the padding of the last group is dropped: for 4 bytes the second group yields just one.
    for (std::size_t i = 1; bytes.size() < count; i += 4) {
        unsigned group = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            group = group << 6 | static_cast<unsigned>(ValueOf(*Map, line[i + j]));
        }
        for (int shift = 16; shift >= 0 && bytes.size() < count; shift -= 8) {
            bytes += static_cast<char>((group >> shift) & 0xFF);
            sum += (group >> shift) & 0xFF;
        }
    }
    // The extra character is recognised by length alone. In "#0V%T8" five characters follow the
    // '#' where four are expected, so '8', value 24, is compared with the sum.
    const bool hasChecksum = line.size() - 1 == EncodedLength(count) + 1;
    if (hasChecksum && static_cast<unsigned>(ValueOf(*Map, line.back())) != sum % Values) {
        return std::nullopt;
    }
    return bytes;
}

void TDecoder::DecodeSection(const TSection& section, bool first, bool last) {
    std::size_t at = first ? ReadHead(section) : 0;
    // Without a begin line the first section has already reported the problem, and the later ones
    // return here silently.
    if (!Begun) {
        return;
    }
    std::string encoded;
    int lineNumber = 0;
    for (; at < section.Lines.size() && !Ended; ++at) {
        // The raw line is what gets decoded and summed; the trimmed one serves to recognise words.
        // "end" cannot be mistaken for data: two characters follow its first, while an encoded
        // line has a multiple of 4 there, or one more.
        const std::string_view line = section.Lines[at];
        const std::string_view trimmed = Trimmed(line);
        if (trimmed == EndLine) {
            Ended = true;
        } else if (trimmed.starts_with(SumWord)) {
            break;
        } else if (!line.empty()) {
            ++lineNumber;
            const std::optional<std::string> bytes = DecodeLine(line);
            if (!bytes) {
                Damaged(section.Place, "its encoded line " + std::to_string(lineNumber) +
                                           " is not whole or does not match its checksum.");
                return;
            }
            File.Data += *bytes;
            // Rebuilds the text the encoder summed: encoded lines with a plain newline, without
            // '\r', empty lines, head or end line.
            encoded += line;
            encoded += '\n';
        }
    }
    // The end line has to come in the last section and in no earlier one.
    if (last != Ended) {
        Damaged(section.Place,
                Ended ? "the end line comes before the last section." : "the end line is missing.");
        return;
    }
    // at is now on the first sum line, or just past the end line.
    CheckSums(section, at, encoded, last);
}

// The whole file's sum is looked at only when every section was sound: a
// damaged section already explains a mismatch there.
void TDecoder::CheckSums(const TSection& section, std::size_t at, std::string_view encoded,
                         bool last) {
    // Summed once each: a section may repeat its sum lines any number of times.
    const unsigned encodedSum = BsdSum(encoded);
    const unsigned fileSum = last ? BsdSum(File.Data) : 0;
    // Sum lines are optional, and lines of another kind are passed over. A section without any is
    // accepted as it is.
    for (; at < section.Lines.size(); ++at) {
        if (const auto sum = ParseSumLine(section.Lines[at], SectionSumTail)) {
            if (sum->first != encodedSum || sum->second != encoded.size()) {
                Damaged(section.Place, "its checksum does not match.");
                return;
            }
        } else if (const auto whole = ParseSumLine(section.Lines[at], FileSumTail);
                   whole && last && Result.Problems.empty()) {
            if (whole->first != fileSum || whole->second != File.Data.size()) {
                Damaged(section.Place, "the checksum of the whole file does not match.");
                return;
            }
        }
    }
}

} // namespace

// Rotates the 16-bit sum right by one before adding each byte, so the order of the bytes counts.
// For "ab": 97, rotated to 48 + 32768 = 32816, plus 98 gives 32914.
std::uint16_t BsdSum(std::string_view bytes) {
    std::uint16_t sum = 0;
    for (char c : bytes) {
        sum = static_cast<std::uint16_t>((sum >> 1) + ((sum & 1) << 15));
        sum = static_cast<std::uint16_t>(sum + static_cast<unsigned char>(c));
    }
    return sum;
}

// A newline would break the section and begin lines in two, and SplitSections would take a final
// '\r' for part of the line end. UuEncode writes the name as given, without asking here.
bool IsEncodableName(std::string_view name) {
    return name.find('\n') == std::string_view::npos && !name.ends_with('\r');
}

std::vector<std::string> UuEncode(std::string_view data, std::string_view name, unsigned mode,
                                  const TUuEncodeOptions& options) {
    const std::string_view characters =
        options.Alphabet == TUuAlphabet::Xx ? XxCharacters : UuCharacters;
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < data.size(); at += BytesPerLine) {
        lines.push_back(
            EncodeLine(data.substr(at, BytesPerLine), characters, options.LineChecksums));
    }
    // SectionLines of 0 puts everything into one section. Otherwise the division rounds up: 100
    // bytes make 3 lines, and with 2 lines per section (3 + 1) / 2 = 2 sections. Empty data has no
    // lines, yet still gets one section to hold the begin and end lines.
    const std::size_t perSection = options.SectionLines == 0 ? lines.size() : options.SectionLines;
    const std::size_t total = std::max<std::size_t>(
        1, perSection == 0 ? 1 : (lines.size() + perSection - 1) / perSection);

    std::vector<std::string> sections;
    for (std::size_t number = 1; number <= total; ++number) {
        std::string text = "section " + std::to_string(number) + " of " + std::to_string(total) +
                           " of file " + std::string(name) + "\n";
        if (number == 1) {
            // The decoder skips these empty lines while it looks for the begin line.
            text.append(options.PaddingLines, '\n');
            if (options.Alphabet == TUuAlphabet::UuTable) {
                text += std::string(TableLine) + "\n" +
                        std::string(characters.substr(0, TableLineLength)) + "\n" +
                        std::string(characters.substr(TableLineLength)) + "\n";
            }
            char begin[32];
            // Only the nine permission bits are written, as three octal digits, so the buffer is
            // ample.
            std::snprintf(begin, sizeof begin, "begin %03o ", mode & 0777);
            text += begin + std::string(name) + "\n";
        }
        std::string encoded;
        const std::size_t first = (number - 1) * perSection;
        for (std::size_t i = first; i < std::min(lines.size(), first + perSection); ++i) {
            encoded += lines[i];
        }
        if (number == total) {
            // A line of length 0 closes the data. It never carries a checksum, but it does count
            // in the sum of its section.
            encoded += EncodeLine({}, characters, false);
        }
        text += encoded;
        if (number == total) {
            text += std::string(EndLine) + "\n";
        }
        if (options.SectionChecksums) {
            // Covers the encoded lines alone, as DecodeSection gathers them; the sum of the whole
            // file is taken over the data before encoding.
            text += SumLine(encoded, SectionSumTail);
            if (number == total) {
                text += SumLine(data, FileSumTail);
            }
        }
        sections.push_back(std::move(text));
    }
    return sections;
}

TUuDecodeResult UuDecode(std::string_view text) {
    // The temporary TSections lives until Run returns, as the pointers in the decoder require.
    return TDecoder().Run(SplitSections(text));
}

// Looks at the section lines only and decodes nothing. Present follows the order of the text and
// keeps repeated numbers, so it may be longer than Total.
TUuSectionCount CountUuSections(std::string_view text) {
    const TSections sections = SplitSections(text);
    TUuSectionCount count;
    if (!sections.Headed) {
        return count;
    }
    count.Total = sections.List.front().Place.Total;
    for (const TSection& section : sections.List) {
        count.Present.push_back(section.Place.Number);
    }
    return count;
}

} // namespace kestra
