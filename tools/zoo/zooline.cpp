/*
 * Turns the words of a ZOO command line into a TZooLine without opening the archive or reading
 * standard input. The first word picks an action, either as a whole "-" word or by its first
 * letter in a table that also limits the letters after it. Each accepted letter then adjusts the
 * line, and notices are derived last, since they depend on the final action and flags. A failure
 * sets the error text and yields no line.
 */
#include "tools/zoo/zooline.h"

#include "platform/files.h"

#include <string_view>

namespace kestra {

namespace {

struct TCommand {
    char Letter;
    TZooAction Action;
    std::string_view Modifiers; // those it takes
};

// V's C asks for comments, which lsar lists in any case; D's P packs, which
// the writer does whenever it writes.
constexpr TCommand Commands[] = {
    {'a', TZooAction::Add, "unI:PfM"}, {'x', TZooAction::Extract, "OSp"},
    {'p', TZooAction::Show, ""},       {'V', TZooAction::List, "C"},
    {'D', TZooAction::Delete, "PI"},   {'P', TZooAction::Pack, "M"},
};

constexpr std::string_view NotPacked =
    "without P, ZOO would keep what it replaces or deletes as deleted entries; Kestra's ZOO "
    "writer rewrites the archive without them.";

void SetModifier(char modifier, TZooLine& line) {
    switch (modifier) {
    case 'u':
        line.OnlyExisting = true;
        break;
    case 'n':
        line.OnlyNew = true;
        break;
    case 'I':
        line.NamesOnInput = true;
        break;
    case ':':
        line.KeepFolders = false;
        break;
    case 'f':
        line.Store = true;
        break;
    case 'M':
        // Relies on Action being set before the modifiers are read: "aM" moves, while "PM" leaves
        // this false and gets a notice instead.
        line.Move = line.Action == TZooAction::Add;
        break;
    case 'O':
        line.Overwrite = true;
        break;
    case 'S':
        line.Supersede = true;
        break;
    case 'p':
        // Replaces the action already chosen, so "xp" ends as Show; letters after it are still
        // checked against x's modifiers.
        line.Action = TZooAction::Show;
        break;
    default:
        // P and C land here: they are accepted but set no field. AddNotices looks for P in the
        // word itself.
        break;
    }
}

// Searching the whole word is enough for P, because Add and Delete words begin with 'a' and 'D'.
// Plain "a" gets both of the first two notices, "aP" only the first, "af" only the second.
void AddNotices(const std::string& word, TZooLine& line) {
    const bool packed = word.find('P') != std::string::npos;
    if (line.Action == TZooAction::Add && !line.Store) {
        line.Notices.push_back("the files are stored without compression: Kestra's ZOO writer "
                               "does not compress.");
    }
    if ((line.Action == TZooAction::Add || line.Action == TZooAction::Delete) && !packed) {
        line.Notices.emplace_back(NotPacked);
    }
    if (line.Action == TZooAction::Pack && word.find('M') != std::string::npos) {
        line.Notices.push_back("M: packing moves no files.");
    }
}

// "./-name" is how a line writes a name that begins with '-'.
std::string MemberName(const std::string& word) {
    return word.starts_with("./") ? word.substr(2) : word;
}

std::optional<TZooAction> NoviceCommand(const std::string& word) {
    if (word == "-test") {
        return TZooAction::Test;
    }
    if (word == "-comment") {
        return TZooAction::Comment;
    }
    return std::nullopt;
}

bool ParseCommand(const std::string& word, TZooLine& line, std::string& error) {
    // Must precede the table search, where no letter is '-'.
    if (const std::optional<TZooAction> action = NoviceCommand(word)) {
        line.Action = *action;
        return true;
    }
    const TCommand* command = nullptr;
    for (const TCommand& candidate : Commands) {
        if (!word.empty() && word.front() == candidate.Letter) {
            command = &candidate;
        }
    }
    if (command == nullptr) {
        error = DisplayName(word) + ": unknown command.";
        return false;
    }
    line.Action = command->Action;
    // substr(1) cannot throw here, as an empty word matches no command and has already been
    // refused.
    for (const char modifier : std::string_view(word).substr(1)) {
        if (command->Modifiers.find(modifier) == std::string_view::npos) {
            error = DisplayName(word) + ": unknown modifier '" + DisplayName({&modifier, 1}) + "'.";
            return false;
        }
        SetModifier(modifier, line);
    }
    AddNotices(word, line);
    return true;
}

} // namespace

std::optional<TZooLine> ParseZooLine(const std::vector<std::string>& words, std::string& error) {
    if (words.size() < 2 || words[1].empty()) {
        error = "give a command and an archive.";
        return std::nullopt;
    }
    TZooLine line;
    if (!ParseCommand(words[0], line, error)) {
        return std::nullopt;
    }
    // Kept as written; only member names lose a leading "./".
    line.Archive = words[1];
    for (std::size_t i = 2; i < words.size(); ++i) {
        line.Names.push_back(MemberName(words[i]));
    }
    return line;
}

} // namespace kestra
