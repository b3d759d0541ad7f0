/*
 * Supplies file names that are awkward for shells, patterns, option parsers and text encodings,
 * with contents and a hash to tell files apart. Names with "touch CANARY" would leave a file
 * called CANARY if a shell ever ran them as code.
 */
#include "hostilenames.h"

#include <cstdint>

namespace kestra::test {

const std::vector<THostileName>& HostileNames() {
    // Built once, on the first call. Labels may repeat, as "case twin" does. The long name is 251
    // + 4 = 255 bytes, the usual limit on Linux.
    static const std::vector<THostileName> names = {
        {"blank", "my file.txt"},
        {"leading blank", " lead.txt"},
        {"trailing blank", "trail.txt "},
        {"single quote", "it's.txt"},
        {"single quote break-out", "'; touch CANARY; '"},
        {"double quote", "say \"hi\".txt"},
        {"double quote break-out", "\"; touch CANARY; \""},
        {"backslash", "back\\slash.txt"},
        {"trailing backslash", "end\\"},
        {"dollar", "$HOME.txt"},
        {"command substitution", "$(touch CANARY)"},
        {"backtick", "`touch CANARY`"},
        {"semicolon", ";touch CANARY"},
        {"pipe", "|touch CANARY"},
        {"ampersand", "&touch CANARY&"},
        {"redirection", ">CANARY"},
        {"star", "*"},
        {"question mark", "?"},
        {"bracket", "[ab]"},
        {"braces", "{a,b}.txt"},
        {"bang", "!bang.txt"},
        {"hash", "#hash.txt"},
        {"tilde first", "~tilde.txt"},
        {"dash first", "-rf.txt"},
        {"double dash first", "--help"},
        {"equals", "a=b.txt"},
        {"equals tilde", "v=~.txt"},
        {"percent", "%s%n%1.txt"},
        {"non-ASCII", "café.txt"},
        {"non-ASCII wide", "日本語.txt"},
        {"invalid UTF-8", "bad\xff\xfe.txt"},
        {"255 bytes", std::string(251, 'n') + ".txt"},
        {"control character", "ctl\x01.txt"},
        {"tab", "tab\t.txt"},
        {"carriage return", "cr\r.txt"},
        {"line feed", "nl\ntouch CANARY"},
        {"only dots", "..."},
        {"dots and blanks", ". ."},
        {"case twin", "Case.txt"},
        {"case twin", "CASE.txt"},
    };
    return names;
}

// Names that an unquoted pattern would hit: "?" matches a and x, "[ab]" matches a, and "*" matches
// all three.
const std::vector<std::string>& Bystanders() {
    static const std::vector<std::string> names = {"a", "x", "bystander.txt"};
    return names;
}

// Both text and length depend on index: 0 repeats an 11-byte mark until 40 is reached, giving 44
// bytes.
std::string ContentOf(std::size_t index) {
    const std::string mark = "<content " + std::to_string(index) + ">";
    std::string content;
    while (content.size() < 40 + 7 * index) {
        content += mark;
    }
    return content;
}

std::uint64_t Fnv(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : bytes) {
        // Without the cast, a byte from 0x80 up could be sign-extended and change the upper bits
        // of the hash.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

} // namespace kestra::test
