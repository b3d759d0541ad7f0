#include "drivers/commandline.h"

#include <cassert>

namespace kestra {

namespace {

bool IsPlainCharacter(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
        return true;
    }
    constexpr std::string_view punctuation = "_@%+=:,./-~!";
    return punctuation.find(c) != std::string_view::npos;
}

// bash outside POSIX mode expands a tilde after '=' or ':' even in plain
// arguments ("a=~" becomes "a=/home/user"); a session whose COMSPEC names
// bash must get such a word unchanged too.
bool HoldsAssignmentTilde(std::string_view word) {
    return word.find("=~") != std::string_view::npos || word.find(":~") != std::string_view::npos;
}

bool NeedsQuotes(std::string_view word) {
    if (word.empty() || word.front() == '~' || word.front() == '!') {
        return true;
    }
    for (char c : word) {
        if (!IsPlainCharacter(c)) {
            return true;
        }
    }
    return HoldsAssignmentTilde(word);
}

// Inside single quotes nothing is special but the quote itself, which is
// closed, written escaped and opened again.
std::string SingleQuoted(std::string_view word) {
    std::string quoted = "'";
    for (char c : word) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    quoted += '\'';
    return quoted;
}

} // namespace

std::string QuoteWord(std::string_view word) {
    return NeedsQuotes(word) ? SingleQuoted(word) : std::string(word);
}

// First on a line, name=value would be taken as a variable assignment.
std::string QuoteProgram(std::string_view program) {
    if (program.find('=') != std::string_view::npos) {
        return SingleQuoted(program);
    }
    return QuoteWord(program);
}

std::string QuoteName(std::string_view name) {
    if (!name.empty() && name.front() == '-') {
        return QuoteWord("./" + std::string(name));
    }
    return QuoteWord(name);
}

std::string FormatCommand(std::string_view format, std::initializer_list<std::string_view> args) {
    std::string line;
    auto next = args.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        const bool directive = format[i] == '%' && i + 1 < format.size();
        if (directive && format[i + 1] == 's') {
            assert(next != args.end() && "FormatCommand: fewer arguments than %s");
            if (next != args.end()) {
                line += *next++;
            }
            ++i;
        } else if (directive && format[i + 1] == '%') {
            line += '%';
            ++i;
        } else {
            line += format[i];
        }
    }
    assert(next == args.end() && "FormatCommand: more arguments than %s");
    return line;
}

} // namespace kestra
