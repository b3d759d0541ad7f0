/*
 * Reads a PKZIP command line into a TPkZipLine and builds from it what Info-ZIP's zip needs: an
 * argument vector and the text for its standard input. ParsePkZipLine sends switches through
 * ParseSwitch and settles the action only after the last word, because a comment switch means
 * something else when names are given. For adding, entries pass through ZipInputNames and then
 * NamesOnInput, which both add to a list of problems instead of stopping, so the remaining names
 * still reach zip.
 */
#include "tools/zip/pkzipline.h"

#include "platform/files.h"
#include "tools/common/paths.h"

#include <cstdio>

namespace kestra {

namespace {

// Empty text is no number, and a sign or a blank is refused as well.
bool IsDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Checks nothing itself: the caller must make sure that at and at + 1 are inside the text and hold
// digits. "94" gives 9 * 10 + 4.
int TwoDigits(std::string_view text, std::size_t at) {
    return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be 1 to 12, since it indexes the table; ZipDateOf deals with month 0 before it
// calls this.
int DaysInMonth(int year, int month) {
    constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// The listing letters after -v: c and r, then at most one sort letter.
bool ParseListing(std::string_view letters, TPkZipLine& line) {
    // Letters are accepted in any order and the last sort letter wins: "nsr" sorts by size,
    // reversed. An unknown letter may leave line half changed, which does no harm because the
    // whole parse is then given up.
    for (char letter : letters) {
        switch (letter) {
        case 'c':
            line.ListComments = true;
            break;
        case 'r':
            line.Order.Reverse = true;
            break;
        case 'd':
            line.Order.Sort = TListingSort::Date;
            break;
        case 'e':
            line.Order.Sort = TListingSort::Extension;
            break;
        case 'n':
            line.Order.Sort = TListingSort::Name;
            break;
        case 'p':
            line.Order.Sort = TListingSort::Percent;
            break;
        case 's':
            line.Order.Sort = TListingSort::Size;
            break;
        default:
            return false;
        }
    }
    return true;
}

bool SetAction(TPkZipLine& line, TPkZipAction action, std::string& error) {
    // Add is the default and stands here for "nothing chosen yet", so the first -d or -v passes,
    // and repeating the same one does too.
    if (line.Action != TPkZipAction::Add && line.Action != action) {
        error = "-d and -v cannot be given together.";
        return false;
    }
    line.Action = action;
    return true;
}

// One switch word; false, with error set, when it means nothing to PKZIP.
bool ParseSwitch(const std::string& word, TPkZipLine& line, std::string& error) {
    // Needs a word of at least two characters, which ParsePkZipLine guarantees; for a bare
    // two-character switch the value is empty.
    const std::string_view value = std::string_view(word).substr(2);
    if (word == "-ex") {
        // -ex, -ei and -es share one field, so the last one given decides the level.
        line.Level = "-9";
    } else if (word == "-ei") {
        line.Level = "-6";
        line.Notices.push_back("-ei: implode cannot be written on Linux; the files are deflated "
                               "(zip -6) instead.");
    } else if (word == "-es") {
        line.Level = "-1";
        line.Notices.push_back("-es: shrink cannot be written on Linux; the files are deflated "
                               "fastest (zip -1) instead.");
    } else if (word == "-f") {
        line.Update = TPkZipUpdate::Freshen;
    } else if (word == "-u") {
        line.Update = TPkZipUpdate::Update;
    } else if (word == "-k") {
        line.Date = TPkZipArchiveDate::Keep;
    } else if (word == "-o") {
        // Shares its field with -k: whichever of the two comes last decides the date.
        line.Date = TPkZipArchiveDate::Latest;
    } else if (word.starts_with("-t")) {
        const std::optional<std::string> since = ZipDateOf(value);
        if (!since) {
            error = DisplayName(word) + ": the date filter must be a date written mmddyy.";
            return false;
        }
        line.Since = *since;
    } else if (word.starts_with("-s")) {
        // A bare "-s" stores an empty password, which ZipAddArguments turns into zip's own
        // question.
        line.Password = std::string(value);
    } else if (word == "-r") {
        line.Recurse = true;
    } else if (word == "-P") {
        line.StorePaths = true;
    } else if (word.starts_with("-$")) {
        line.Notices.push_back(DisplayName(word) +
                               ": a volume label has no meaning on Linux; none is saved.");
    } else if (word.starts_with("-b")) {
        if (value.empty()) {
            error = "-b: no work folder given.";
            return false;
        }
        line.WorkFolder = std::string(value);
    } else if (word == "-z") {
        line.CommentArchive = true;
    } else if (word == "-c") {
        line.CommentFiles = true;
    } else if (word == "-m") {
        line.Move = true;
    } else if (word == "-d") {
        return SetAction(line, TPkZipAction::Delete, error);
    } else if (word.starts_with("-v") && ParseListing(value, line)) {
        // When ParseListing refuses a letter, the word falls through to the unknown switch
        // message.
        return SetAction(line, TPkZipAction::List, error);
    } else {
        error = DisplayName(word) + ": unknown switch.";
        return false;
    }
    return true;
}

} // namespace

std::optional<std::string> ZipDateOf(std::string_view mmddyy) {
    if (mmddyy.size() != 6 || !IsDigits(mmddyy)) {
        return std::nullopt;
    }
    int month = TwoDigits(mmddyy, 0);
    int day = TwoDigits(mmddyy, 2);
    const int twoDigitYear = TwoDigits(mmddyy, 4);
    // 80 becomes 1980 and 79 becomes 2079.
    int year = twoDigitYear >= 80 ? 1900 + twoDigitYear : 2000 + twoDigitYear;
    // Only values that no month could have are refused: 133195 and 043295 fail, while 043195 goes
    // on and is moved below.
    if (month > 12 || day > 31) {
        return std::nullopt;
    }
    if (month == 0) {
        // With month 0 the day is ignored: 001594 becomes 01011994.
        month = 1;
        day = 1;
    } else if (day == 0) {
        // 030095 becomes 03011995.
        day = 1;
    } else if (day > DaysInMonth(year, month)) {
        // The day moves to the first of the next month: 022995 becomes 03011995, but 022996 stays,
        // as 1996 is a leap year.
        day = 1;
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
    char text[48];
    std::snprintf(text, sizeof text, "%02d%02d%04d", month, day, year);
    return std::string(text);
}

std::optional<TPkZipLine> ParsePkZipLine(const std::vector<std::string>& words,
                                         std::string& error) {
    TPkZipLine line;
    bool haveArchive = false;
    for (const std::string& word : words) {
        // A lone "-" is no switch here and is taken as the archive or a name.
        if (word.size() > 1 && word.front() == '-') {
            if (!ParseSwitch(word, line, error)) {
                return std::nullopt;
            }
        } else if (haveArchive && word.size() > 1 && word.front() == '@') {
            line.ListFiles.push_back(word.substr(1));
        } else if (!haveArchive) {
            line.Archive = word;
            haveArchive = true;
        } else {
            line.Names.push_back(word);
        }
    }
    // An empty first word counts as the archive, so the text is checked as well as the flag.
    if (!haveArchive || line.Archive.empty()) {
        error = "no archive named.";
        return std::nullopt;
    }
    const bool namesGiven = !line.ListFiles.empty() || !line.Names.empty();
    // "A.ZIP -z" only edits the comment, while "A.ZIP -z B.TXT" stays an Add that passes -z along.
    // A line with -d or -v keeps its action.
    if (line.Action == TPkZipAction::Add && !namesGiven &&
        (line.CommentArchive || line.CommentFiles)) {
        line.Action = TPkZipAction::Comment;
    }
    return line;
}

std::vector<std::string> ZipAddArguments(const TPkZipLine& line) {
    std::vector<std::string> arguments{"-nw"};
    if (!line.Level.empty()) {
        arguments.push_back(line.Level);
    }
    if (line.Update == TPkZipUpdate::Freshen) {
        arguments.push_back("-f");
    } else if (line.Update == TPkZipUpdate::Update) {
        arguments.push_back("-u");
    }
    // Keep has no switch of its own in this list; Add in pkzip.cpp puts the old date back after
    // zip has run.
    if (line.Date == TPkZipArchiveDate::Latest) {
        arguments.push_back("-o");
    }
    if (!line.Since.empty()) {
        arguments.insert(arguments.end(), {"-t", line.Since});
    }
    if (line.Password && !line.Password->empty()) {
        arguments.insert(arguments.end(), {"-P", *line.Password});
    } else if (line.Password) {
        // An empty password makes zip ask for one on the terminal.
        arguments.push_back("-e");
    }
    if (line.Recurse) {
        arguments.push_back("-r");
    }
    // zip stores paths unless told -j, so the switch is given when -P was not.
    if (!line.StorePaths) {
        arguments.push_back("-j");
    }
    if (!line.WorkFolder.empty()) {
        arguments.insert(arguments.end(), {"-b", line.WorkFolder});
    }
    if (line.CommentArchive) {
        arguments.push_back("-z");
    }
    if (line.CommentFiles) {
        arguments.push_back("-c");
    }
    if (line.Move) {
        arguments.push_back("-m");
    }
    arguments.insert(arguments.end(), {"-@", PathArgument(line.Archive)});
    return arguments;
}

std::vector<std::string> ZipDeleteArguments(const TPkZipLine& line) {
    return {"-d", "-@", PathArgument(line.Archive)};
}

TZipInput ZipInputNames(const std::vector<TListEntry>& entries, bool recurse) {
    TZipInput input;
    const auto missing = [&input](const std::string& name) {
        input.Problems.push_back(DisplayName(name) + ": no such file or folder.");
    };
    const auto addContents = [&](const std::string& folder) {
        // No result means the folder could not be read; a readable empty folder gives an empty
        // list and no problem.
        const std::optional<std::vector<TFolderEntry>> contents = FolderContents(folder);
        if (!contents) {
            missing(folder);
            return;
        }
        for (const TFolderEntry& entry : *contents) {
            // Without recursion zip would not go into a subfolder, so only entries that are no
            // folders are named.
            if (recurse || !entry.IsDirectory) {
                input.Names.push_back(entry.Path);
            }
        }
    };
    for (const TListEntry& entry : entries) {
        if (entry.Kind == TEntryKind::Everything) {
            // This is expanded with recursion too, where subfolders are named as well for zip to
            // walk.
            addContents({});
        } else if (entry.Kind == TEntryKind::FolderContents && !recurse) {
            // With recursion such an entry skips this branch and, once the checks below pass, goes
            // to zip as the folder itself.
            addContents(entry.Name);
        } else if (!GetFileInfo(entry.Name)) {
            missing(entry.Name);
        } else if (entry.Kind == TEntryKind::FolderContents && !IsDirectory(entry.Name)) {
            // The name exists but is no folder; the slash in the message shows what was looked
            // for.
            missing(entry.Name + "/");
        } else {
            input.Names.push_back(entry.Name);
        }
    }
    return input;
}

std::string NamesOnInput(const std::vector<std::string>& names,
                         std::vector<std::string>& problems) {
    std::string text;
    for (const std::string& name : names) {
        // zip ends a name it reads at a carriage return as at a line feed.
        if (name.find_first_of("\r\n") != std::string::npos) {
            // One such name would reach zip as two, so it is reported and skipped. Problems is
            // added to, not cleared, so a caller may bring earlier ones along.
            problems.push_back(DisplayName(name) + ": a name holding a line feed or a carriage "
                                                   "return cannot be handed to zip.");
            continue;
        }
        // {"a", "b"} gives "a\nb\n", and no names give an empty text.
        text += name;
        text += '\n';
    }
    return text;
}

} // namespace kestra
