// uuencode: the encoder of the DOS UUENCODE line Kestra writes,
//   uuencode [-x|-u|-t] [-L] [-c] -s LINES [-h LINES] FILE
// -x XX, -u UU, -t UU with a character table; -L line checksums; -c no
// section checksums; -s encoded lines per section (0: one section); -h
// empty lines at the start of the first section. The sections are written
// into the current folder (see uufiles.h for their names).

#include "platform/files.h"
#include "tools/common/outputfile.h"
#include "tools/common/tool.h"
#include "tools/uu/uucodec.h"
#include "tools/uu/uufiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace kestra {
namespace {

constexpr TTool Tool("uuencode");
constexpr mode_t OutputMode = 0666;

struct TEncodeLine {
    TUuEncodeOptions Options;
    std::string File;
    std::vector<std::string> Notices;
};

bool IsNumber(const std::string& word) {
    return !word.empty() && word.find_first_not_of("0123456789") == std::string::npos;
}

// The number after -s or -h, when the next word is one. A number so large
// that it cannot be counted means no limit, as 0 does for -s.
std::optional<std::size_t> NumberAfter(const std::vector<std::string>& words, std::size_t& at) {
    if (at + 1 >= words.size() || !IsNumber(words[at + 1])) {
        return std::nullopt;
    }
    ++at;
    errno = 0;
    const unsigned long long value = std::strtoull(words[at].c_str(), nullptr, 10);
    return errno == ERANGE ? 0 : static_cast<std::size_t>(value);
}

std::optional<TEncodeLine> ParseLine(const std::vector<std::string>& words, std::string& error) {
    TEncodeLine line;
    for (std::size_t at = 0; at < words.size(); ++at) {
        const std::string& word = words[at];
        if (word == "-x") {
            line.Options.Alphabet = TUuAlphabet::Xx;
        } else if (word == "-u") {
            line.Options.Alphabet = TUuAlphabet::Uu;
        } else if (word == "-t") {
            line.Options.Alphabet = TUuAlphabet::UuTable;
        } else if (word == "-L") {
            line.Options.LineChecksums = true;
        } else if (word == "-c") {
            line.Options.SectionChecksums = false;
        } else if (word == "-s") {
            const std::optional<std::size_t> lines = NumberAfter(words, at);
            if (!lines) {
                line.Notices.push_back("-s without a number of lines: one section is written.");
            }
            line.Options.SectionLines = lines.value_or(0);
        } else if (word == "-h") {
            const std::optional<std::size_t> lines = NumberAfter(words, at);
            if (!lines) {
                line.Notices.push_back("-h without a number of lines: no padding is written.");
            }
            line.Options.PaddingLines = lines.value_or(0);
        } else if (word.size() > 1 && word.front() == '-') {
            error = DisplayName(word) + ": unknown switch.";
            return std::nullopt;
        } else if (line.File.empty()) {
            line.File = word;
        } else {
            error = "give one file to encode.";
            return std::nullopt;
        }
    }
    if (line.File.empty()) {
        error = "no file named to encode.";
        return std::nullopt;
    }
    return line;
}

int Encode(const TEncodeLine& line) {
    const std::string name = BaseNameOf(line.File);
    if (!IsEncodableName(name)) {
        Tool.Say(DisplayName(name) +
                 ": a name holding a line feed or ending in a carriage return cannot be encoded.");
        return ExitNotDone;
    }
    struct stat info {};
    const std::optional<std::string> data = ReadWholeFile(line.File);
    if (!data || ::stat(line.File.c_str(), &info) != 0) {
        Tool.Say("cannot read " + DisplayName(line.File) + ".");
        return ExitNotDone;
    }
    const std::vector<std::string> sections =
        UuEncode(*data, name, info.st_mode & 0777, line.Options);
    const std::vector<std::string> files =
        SectionFileNames(name, sections.size(), line.Options.Alphabet);
    for (std::size_t i = 0; i < sections.size(); ++i) {
        if (!WriteOutputFile(files[i], sections[i], OutputMode)) {
            Tool.Say("cannot write " + DisplayName(files[i]) + ": " + std::strerror(errno));
            return ExitNotDone;
        }
        std::printf("%s\n", DisplayName(files[i]).c_str());
    }
    return ExitDone;
}

} // namespace
} // namespace kestra

int main(int argc, char** argv) {
    using namespace kestra;
    std::string error;
    const std::optional<TEncodeLine> line = ParseLine(ArgumentWords(argc, argv), error);
    if (!line) {
        Tool.Say(error);
        return ExitBadLine;
    }
    Tool.Say(line->Notices);
    return Encode(*line);
}
