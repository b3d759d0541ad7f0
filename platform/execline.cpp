/*
 * Splits the Exec value of a desktop entry into words, fills the field codes in them, and writes a
 * single word back in quoted form. ExecCommand has ExecWords undo the quoting first and then
 * passes each word through Expanded, so a file name with blanks or quotes stays within one
 * argument.
 */
#include "platform/execline.h"

namespace kestra {

namespace {

constexpr std::string_view Reserved = " \t\n\"'\\><~|&;$*?#()`";
// Reading and writing share this set: a character dropped from it in only one of them would break
// the round trip.
constexpr std::string_view QuotedEscapes = "\"`$\\";
constexpr std::string_view WordBreaks = " \t\n";

} // namespace

std::optional<std::vector<std::string>> ExecWords(std::string_view exec) {
    std::vector<std::string> words;
    std::string word;
    // Kept apart from word.empty() so that "" yields an empty word instead of vanishing.
    bool inWord = false;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        if (WordBreaks.find(c) != std::string_view::npos) {
            if (inWord) {
                words.push_back(std::move(word));
                word.clear();
            }
            inWord = false;
            continue;
        }
        inWord = true;
        if (c != '"') {
            word += c;
            continue;
        }
        // Ends on the closing quote without ending the word: a"b c"d gives ab cd.
        for (++i; i < exec.size() && exec[i] != '"'; ++i) {
            // A backslash before any other character stays as text.
            const bool escaped = exec[i] == '\\' && i + 1 < exec.size() &&
                                 QuotedEscapes.find(exec[i + 1]) != std::string_view::npos;
            word += exec[escaped ? ++i : i];
        }
        if (i == exec.size()) {
            return std::nullopt;
        }
    }
    if (inWord) {
        words.push_back(std::move(word));
    }
    return words;
}

namespace {

// One word with its field codes filled; none when it held nothing but codes
// that stand for nothing.
std::optional<std::string> Expanded(std::string_view word, const TExecFields& fields,
                                    bool& namesFile) {
    std::string expanded;
    for (std::size_t i = 0; i < word.size(); ++i) {
        // A '%' that ends the word has no code after it and is kept.
        if (word[i] != '%' || i + 1 == word.size()) {
            expanded += word[i];
            continue;
        }
        switch (word[++i]) {
        case 'f':
        case 'F':
        case 'u':
        case 'U':
            expanded += fields.File;
            namesFile = true;
            break;
        case '%':
            expanded += '%';
            break;
        case 'c':
            expanded += fields.Name;
            break;
        case 'k':
            expanded += fields.EntryPath;
            break;
        default:
            break;
        }
    }
    // Tells a word emptied by its codes, which is dropped, from a quoted "", which stays an empty
    // argument.
    if (expanded.empty() && !word.empty()) {
        return std::nullopt;
    }
    return expanded;
}

} // namespace

std::optional<TExecCommand> ExecCommand(std::string_view exec, const TExecFields& fields) {
    const auto words = ExecWords(exec);
    if (!words) {
        return std::nullopt;
    }
    TExecCommand command;
    for (const std::string& word : *words) {
        if (auto expanded = Expanded(word, fields, command.NamesFile)) {
            command.Argv.push_back(std::move(*expanded));
        }
    }
    if (command.Argv.empty()) {
        return std::nullopt;
    }
    return command;
}

std::string QuoteExecWord(std::string_view word) {
    std::string text;
    for (const char c : word) {
        text += c;
        // Expanded turns "%%" back into one '%': 50% is written as 50%%.
        if (c == '%') {
            text += '%';
        }
    }
    // An empty word needs its quotes, or ExecWords would see only blanks.
    if (!text.empty() && text.find_first_of(Reserved) == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    for (const char c : text) {
        if (QuotedEscapes.find(c) != std::string_view::npos) {
            quoted += '\\';
        }
        quoted += c;
    }
    return quoted + "\"";
}

} // namespace kestra
