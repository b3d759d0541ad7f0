/*
 * Turns the words of a PAK command line into a TPakLine, working from both ends towards the
 * middle. The command at the front is settled first, because the meaning of the trailing word and
 * of some switches depends on the action it sets. The trailing word and the archive then come off
 * the back, and what is left must be switches. The first word that cannot be understood ends the
 * parse: error gets the message and no line is returned, so a half-filled TPakLine does not leave
 * here.
 */
#include "tools/pak/pakline.h"

#include "platform/files.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace kestra {

namespace {

constexpr std::string_view NoCommentsWritten =
    ": ARC archives keep no comments, so none are written.";
constexpr std::string_view NoCommentsShown =
    ": ARC archives keep no comments, so there are none to show.";

// Serves comparisons only; passwords and folders are cut from the word as typed and keep their
// case. The lambda takes unsigned char because std::toupper is undefined for the negative values a
// plain char may hold.
std::string Upper(std::string_view word) {
    std::string upper(word);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

// "A" and "a" both give 'a'; "add", "7" and an empty word give none.
std::optional<char> CommandLetter(const std::string& word) {
    if (word.size() != 1 || !std::isalpha(static_cast<unsigned char>(word[0]))) {
        return std::nullopt;
    }
    return static_cast<char>(std::tolower(static_cast<unsigned char>(word[0])));
}

bool SetCommand(char letter, TPakLine& line) {
    constexpr std::string_view adding = "aufm";
    if (adding.find(letter) != std::string_view::npos) {
        line.Action = TPakAction::Add;
        line.Selection = letter == 'u'   ? TPakSelection::NewOrNewer
                         : letter == 'f' ? TPakSelection::NewerExisting
                                         : TPakSelection::All;
        // Once set, Move stays set: in "m u" the second call changes Selection to NewOrNewer
        // without undoing the move.
        line.Move = line.Move || letter == 'm';
        return true;
    }
    switch (letter) {
    case 'e':
        line.Action = TPakAction::Extract;
        return true;
    case 'p':
        line.Action = TPakAction::Show;
        return true;
    case 'v':
        line.Action = TPakAction::List;
        return true;
    case 't':
        line.Action = TPakAction::Test;
        return true;
    case 'd':
        line.Action = TPakAction::Delete;
        return true;
    case 'r':
        line.Action = TPakAction::Comment;
        return true;
    case 'c':
        line.Action = TPakAction::SelfExtract;
        return true;
    default:
        return false;
    }
}

bool SetOverwrite(const std::string& upper, TPakLine& line) {
    constexpr std::pair<std::string_view, TPakOverwrite> choices[] = {
        {"/WA", TPakOverwrite::Always},
        {"/WO", TPakOverwrite::Older},
        {"/WP", TPakOverwrite::Ask},
        {"/WN", TPakOverwrite::Never}};
    // A later switch replaces an earlier one, so "/WA /WN" ends as Never.
    for (const auto& [word, overwrite] : choices) {
        if (upper == word) {
            line.Overwrite = overwrite;
            return true;
        }
    }
    return false;
}

bool ParseSwitch(const std::string& word, TPakLine& line, std::string& error) {
    const std::string upper = Upper(word);
    if (SetOverwrite(upper, line)) {
        return true;
    }
    if (upper.starts_with("/G=")) {
        // "/G=" alone sets an empty password, which is not the same as none, while "/T=" alone
        // falls through to the unknown switch error.
        line.Password = word.substr(3);
    } else if (upper.starts_with("/T=") && word.size() > 3) {
        line.WorkFolder = word.substr(3);
    } else if (upper == "/M") {
        line.Move = true;
    } else if (upper == "/R" || upper == "/H") {
        // Accepted without any effect but the notice, whose wording needs Action to be set
        // already.
        line.Notices.push_back(word + std::string(line.Action == TPakAction::List
                                                      ? NoCommentsShown
                                                      : NoCommentsWritten));
    } else if (upper == "/L") {
        line.LatestDate = true;
    } else if (upper == "/I") {
        line.Recurse = true;
    } else if (upper == "/PATH") {
        line.KeepFolders = true;
    } else if (!(upper == "-C" && line.Action == TPakAction::Comment)) {
        // "-c" ends here too, unless the command is r.
        error = DisplayName(word) + ": unknown switch.";
        return false;
    }
    return true;
}

// The words after the archive: "@list", "*", or "/EXE" for a self-extractor.
bool TakeTrailingWord(std::vector<std::string>& rest, TPakLine& line, std::string& error) {
    // The caller makes sure that rest is not empty. last refers into rest, so its text has to be
    // used before pop_back removes it.
    const std::string& last = rest.back();
    if (line.Action == TPakAction::SelfExtract) {
        if (Upper(last) != "/EXE") {
            error = "c: only a self-extracting program (c ARCHIVE /EXE) is known.";
            return false;
        }
        rest.pop_back();
    } else if (last.size() > 1 && last.front() == '@') {
        // A lone "@" names no list; it stays in rest and is read as the archive.
        line.ListFile = last.substr(1);
        rest.pop_back();
    } else if (last == "*") {
        rest.pop_back();
    }
    return true;
}

} // namespace

std::optional<TPakLine> ParsePakLine(const std::vector<std::string>& words, std::string& error) {
    TPakLine line;
    const std::optional<char> command = words.empty() ? std::nullopt : CommandLetter(words[0]);
    if (!command || !SetCommand(*command, line)) {
        error = words.empty() ? "give a command and an archive."
                : words[0].starts_with('/')
                    ? DisplayName(words[0]) + ": the line begins with a switch; no command "
                                              "is given."
                    : DisplayName(words[0]) + ": unknown command.";
        return std::nullopt;
    }
    std::vector<std::string> rest(words.begin() + 1, words.end());
    // "m A", "m U", "m F": a move on top of another way of adding.
    const std::optional<char> second = rest.size() > 1 ? CommandLetter(rest[0]) : std::nullopt;
    // The letter is a second command only with another word behind it: "m u A.PAK" leaves two
    // words in rest, but "m a" leaves one, which is taken as the archive.
    if (*command == 'm' && second && std::string_view("auf").find(*second) != std::string::npos) {
        SetCommand(*second, line);
        rest.erase(rest.begin());
    }
    if (rest.empty() || !TakeTrailingWord(rest, line, error)) {
        error = rest.empty() ? "give a command and an archive." : error;
        return std::nullopt;
    }
    // Reached by lines such as "e *", whose only other word was the trailing one.
    if (rest.empty()) {
        error = "no archive named.";
        return std::nullopt;
    }
    line.Archive = rest.back();
    rest.pop_back();
    // arc gives a name without an extension one of its own.
    if (BaseNameOf(line.Archive).find('.') == std::string::npos) {
        error = DisplayName(line.Archive) + ": arc would look for " + DisplayName(line.Archive) +
                ".arc; name the archive with an extension.";
        return std::nullopt;
    }
    for (const std::string& word : rest) {
        if (!ParseSwitch(word, line, error)) {
            return std::nullopt;
        }
    }
    // ParseSwitch lets "-c" pass but records nothing in line, so the words are searched again
    // here.
    const bool commentSwitch = std::any_of(
        rest.begin(), rest.end(), [](const std::string& word) { return Upper(word) == "-C"; });
    if (line.Action == TPakAction::Comment && !commentSwitch) {
        error = "r: only comments (r -c ARCHIVE) are known.";
        return std::nullopt;
    }
    return line;
}

} // namespace kestra
