/*
 * Turns the words of an LHArc line into a TLhaLine, or into an error text. ParseLhaLine takes the
 * last word as the archive and the first as the command, then hands the words between them to
 * ParseSwitch one at a time. The command and the switches write into the same TLhaLine, command
 * first, so a later word overrides an earlier one: "x" sets KeepFolders and a following "/x0"
 * clears it again.
 */
#include "tools/lha/lhaline.h"

#include "platform/files.h"

#include <cctype>
#include <string_view>

namespace kestra {

namespace {

// A command is one letter, in either case.
std::optional<char> CommandLetter(const std::string& word) {
    if (word.size() != 1 || !std::isalpha(static_cast<unsigned char>(word[0]))) {
        return std::nullopt;
    }
    return static_cast<char>(std::tolower(static_cast<unsigned char>(word[0])));
}

// Sets just the fields its letter concerns and leaves the others as they were, so a second call
// can refine a first one. An unknown letter returns false with line untouched.
bool SetCommand(char letter, TLhaLine& line) {
    switch (letter) {
    case 'a':
        line.Action = TLhaAction::Add;
        line.Selection = TLhaSelection::All;
        break;
    case 'u':
        line.Action = TLhaAction::Add;
        line.Selection = TLhaSelection::NewOrNewer;
        break;
    case 'f':
        line.Action = TLhaAction::Add;
        line.Selection = TLhaSelection::NewerExisting;
        break;
    case 'm':
        line.Action = TLhaAction::Add;
        line.Selection = TLhaSelection::NewOrNewer;
        line.Move = true;
        break;
    case 'x':
        line.KeepFolders = true;
        line.Action = TLhaAction::Extract;
        break;
    case 'e':
        line.Action = TLhaAction::Extract;
        break;
    case 'p':
        line.Action = TLhaAction::Show;
        break;
    case 'v':
    case 'l':
        line.Action = TLhaAction::List;
        break;
    case 't':
        line.Action = TLhaAction::Test;
        break;
    case 'd':
        line.Action = TLhaAction::Delete;
        break;
    case 's':
        line.Action = TLhaAction::SelfExtract;
        break;
    default:
        return false;
    }
    return true;
}

// "/x", "/x1", "/x2" and "/x+" turn a switch on, "/x0" and "/x-" off.
std::optional<bool> SwitchValue(std::string_view value) {
    if (value.empty() || value == "1" || value == "2" || value == "+") {
        return true;
    }
    if (value == "0" || value == "-") {
        return false;
    }
    return std::nullopt;
}

bool ParseSwitch(const std::string& word, TLhaLine& line, std::string& error) {
    const bool looksLikeSwitch = word.size() >= 2 && (word[0] == '/' || word[0] == '-');
    // A word that is no switch gets letter 0, which no case below matches, so it ends in the same
    // error as an unknown letter.
    const char letter =
        looksLikeSwitch ? static_cast<char>(std::tolower(static_cast<unsigned char>(word[1]))) : 0;
    const std::string_view value = looksLikeSwitch ? std::string_view(word).substr(2) : "";
    // This comes before SwitchValue because a folder is free text: "/w1" names the folder "1". A
    // bare "/w" falls through and is refused as unknown.
    if (letter == 'w' && !value.empty()) {
        line.WorkFolder = std::string(value);
        return true;
    }
    const std::optional<bool> on = SwitchValue(value);
    // The kind of names kept: they are kept whole in any case.
    if (letter == 'l' && on) {
        return true;
    }
    bool* flag = nullptr;
    // A value that SwitchValue refuses, as in "/r5", turns the letter into 0 and so leads to the
    // error. Past the switch, on therefore holds a value and flag is set.
    switch (on ? letter : 0) {
    case 'r':
        flag = &line.Recurse;
        break;
    case 'x':
        flag = &line.KeepFolders;
        break;
    case 't':
        flag = &line.LatestDate;
        break;
    case 'z':
        flag = &line.Store;
        break;
    case 'm':
        flag = &line.Overwrite;
        break;
    case 'c':
        flag = &line.IgnoreTimes;
        break;
    default:
        error = DisplayName(word) + ": unknown switch.";
        return false;
    }
    *flag = *on;
    return true;
}

} // namespace

std::optional<TLhaLine> ParseLhaLine(const std::vector<std::string>& words, std::string& error) {
    if (words.size() < 2 || words.back().empty()) {
        error = "give a command and an archive.";
        return std::nullopt;
    }
    TLhaLine line;
    line.Archive = words.back();
    const std::size_t archiveAt = words.size() - 1;
    const std::optional<char> command = CommandLetter(words[0]);
    if (!command || !SetCommand(*command, line)) {
        error = DisplayName(words[0]) +
                (words[0].starts_with('/') ? ": the line begins with a switch; no command is given."
                                           : ": unknown command.");
        return std::nullopt;
    }
    // The archive's own word is never tried as a second command: in "m a" the "a" is the archive,
    // while in "m a X.LZH" it is a command.
    std::size_t next = 1;
    // "m a", "m u", "m f": a move on top of another command.
    const std::optional<char> second = archiveAt > 1 ? CommandLetter(words[1]) : std::nullopt;
    // For "m a X.LZH" the first call chose NewOrNewer and this one changes it to All; next = 2
    // then leaves no switches to read. Another letter, as in "m x X.LZH", stays for ParseSwitch,
    // which refuses it.
    if (*command == 'm' && second && std::string_view("afum").find(*second) != std::string::npos) {
        SetCommand(*second, line);
        line.Move = true;
        next = 2;
    }
    for (; next < archiveAt; ++next) {
        if (!ParseSwitch(words[next], line, error)) {
            return std::nullopt;
        }
    }
    return line;
}

} // namespace kestra
