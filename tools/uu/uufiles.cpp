/*
 * Builds section file names and recognises them again. The encoder's numbered names and the
 * decoder's sibling lookup take their suffix from one helper, so the two agree. A sibling is
 * recognised by reading a number from its name, building the name for that number and comparing
 * both. These functions work on strings alone and read no folder.
 */
#include "tools/uu/uufiles.h"

#include <charconv>
#include <cstdio>

namespace kestra {

namespace {

char SectionLetter(TUuAlphabet alphabet) {
    return alphabet == TUuAlphabet::Xx ? 'x' : 'u';
}

// Two digits are the minimum, not the limit: 7 gives .u07 and 100 gives .u100.
std::string SectionSuffix(char letter, int number) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%c%02d", letter, number);
    return suffix;
}

} // namespace

std::vector<std::string> SectionFileNames(const std::string& name, std::size_t count,
                                          TUuAlphabet alphabet) {
    const char letter = SectionLetter(alphabet);
    if (count == 1) {
        return {name + "." + letter + (letter == 'x' ? "xe" : "ue")};
    }
    std::vector<std::string> names;
    for (std::size_t number = 1; number <= count; ++number) {
        names.push_back(name + SectionSuffix(letter, static_cast<int>(number)));
    }
    return names;
}

std::optional<std::string> SiblingSectionFile(const std::string& path, int number) {
    const std::size_t dot = path.rfind('.');
    // Something must follow the letter, so data.u is refused here; data.bin.uue fails below, as
    // "ue" is not digits.
    if (dot == std::string::npos || dot + 3 > path.size()) {
        return std::nullopt;
    }
    const char letter = path[dot + 1];
    const std::string digits = path.substr(dot + 2);
    if ((letter != 'u' && letter != 'x') ||
        digits.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    return path.substr(0, dot) + SectionSuffix(letter, number);
}

// For path in/data.u03, the name data.u1 reads as 1, but that sibling is in/data.u01, so the
// result is none.
std::optional<int> SiblingSectionNumber(const std::string& path, const std::string& name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot + 2 >= name.size()) {
        return std::nullopt;
    }
    int number = 0;
    const char* end = name.data() + name.size();
    const auto [stop, error] = std::from_chars(name.data() + dot + 2, end, number);
    // from_chars accepts a minus sign and stops without error at trailing characters, hence the
    // two further checks.
    if (error != std::errc() || stop != end || number < 1) {
        return std::nullopt;
    }
    // Named exactly as the sibling of that number would be: no other letter,
    // stem or way of writing the number.
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    if (SiblingSectionFile(path, number) != folder + name) {
        return std::nullopt;
    }
    return number;
}

std::optional<std::string> DecodedFileName(const std::string& beginName) {
    const std::size_t slash = beginName.rfind('/');
    std::string name = slash == std::string::npos ? beginName : beginName.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") {
        return std::nullopt;
    }
    return name;
}

} // namespace kestra
