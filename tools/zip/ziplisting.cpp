/*
 * Takes apart and rebuilds two texts: zipnote's notes and unzip's verbose listing. ParseZipNote
 * turns notes into a TZipNote and ComposeZipNote writes one back in the same form. SortListing
 * cuts the listing at its first two dashed rules, parses the lines between them into rows, sorts
 * these and joins everything again. Comments and rows meet through the row's Index, its place
 * before sorting, so the notes and the listing must give the members in the same order. Lines and
 * rows are views: the text they were cut from must outlive them.
 */
#include "tools/zip/ziplisting.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace kestra {

namespace {

constexpr std::string_view CommentEnd = "@ (comment above this line)";
constexpr std::string_view ArchiveCommentStart = "@ (zip file comment below this line)";
constexpr std::string_view Rule = "--------";

// The lines of text, each with its line feed (the last may have none).
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        // Without a line feed find gives npos, so min picks the last byte and the rest becomes one
        // line: "a\nbc" gives "a\n" and "bc". end is at least 1, so each turn shortens the text.
        const std::size_t end = std::min(text.find('\n'), text.size() - 1) + 1;
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end);
    }
    return lines;
}

std::string_view WithoutLineFeed(std::string_view line) {
    return line.ends_with('\n') ? line.substr(0, line.size() - 1) : line;
}

// One member line of unzip -v:
//  Length   Method    Size  Cmpr    Date    Time   CRC-32   Name
//     123  Defl:N       80  35% 2024-01-02 10:11 abcd1234  name with blanks
// Seven blank-separated columns, two blanks, then the name to the line's end.
struct TMemberRow {
    std::string_view Text;
    std::size_t Index = 0; // in the central directory
    std::uint64_t Length = 0;
    long Percent = 0;
    std::string DateTime; // ISO date and time compare as text
    std::string_view Name;
    std::size_t NameColumn = 0;
};

constexpr int ColumnsBeforeName = 7;
constexpr std::size_t NameGap = 2;

TMemberRow ParseMemberRow(std::string_view text, std::size_t index) {
    TMemberRow row;
    row.Text = text;
    row.Index = index;
    const std::string_view line = WithoutLineFeed(text);
    std::vector<std::string_view> columns;
    std::size_t at = 0;
    // The loop stops right after the seventh column, so blanks inside the name are never split.
    while (columns.size() < ColumnsBeforeName) {
        const std::size_t start = line.find_first_not_of(' ', at);
        // Too few columns: the row keeps its text and index, with zero numbers and an empty name,
        // so its line still comes out unchanged.
        if (start == std::string_view::npos) {
            return row;
        }
        at = std::min(line.find(' ', start), line.size());
        columns.push_back(line.substr(start, at - start));
    }
    // The C functions need a terminated string, hence the copies. strtol stops at the percent
    // sign, so "35%" gives 35.
    row.Length = std::strtoull(std::string(columns[0]).c_str(), nullptr, 10);
    row.Percent = std::strtol(std::string(columns[3]).c_str(), nullptr, 10);
    row.DateTime = std::string(columns[4]) + " " + std::string(columns[5]);
    // Just the fixed gap is skipped, so a name that itself begins with a blank keeps it. min keeps
    // substr in range when nothing follows the columns.
    row.NameColumn = std::min(at + NameGap, line.size());
    row.Name = line.substr(row.NameColumn);
    return row;
}

// Folds ASCII letters alone, whatever the locale. The unsigned result sorts bytes above 127 after
// ASCII.
unsigned char Lower(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

// Without regard to case first, as Kestra's lists sort; exact bytes break ties.
int CompareNames(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (Lower(a[i]) != Lower(b[i])) {
            return Lower(a[i]) < Lower(b[i]) ? -1 : 1;
        }
    }
    // A name that begins another comes first: "read" before "README". Names equal but for case go
    // on to the byte comparison, which puts "README" before "readme".
    if (a.size() != b.size()) {
        return a.size() < b.size() ? -1 : 1;
    }
    return a.compare(b);
}

// The part after the last dot of the name's last component; a leading dot
// (a hidden name) starts no extension.
std::string_view ExtensionOf(std::string_view name) {
    const std::size_t slash = name.rfind('/');
    const std::string_view base = slash == std::string_view::npos ? name : name.substr(slash + 1);
    const std::size_t dot = base.rfind('.');
    // "src/a.tar.gz" gives "gz"; ".profile" and "Makefile" give an empty extension.
    return dot == std::string_view::npos || dot == 0 ? std::string_view() : base.substr(dot + 1);
}

// A strict order, as std::stable_sort needs: equal rows give false both ways. Ties in date,
// percent or size are left to the stable sort, which keeps them in listing order.
bool Before(const TMemberRow& a, const TMemberRow& b, TListingSort sort) {
    switch (sort) {
    case TListingSort::Original:
        return a.Index < b.Index;
    case TListingSort::Date:
        return a.DateTime < b.DateTime;
    case TListingSort::Extension: {
        const int byExtension = CompareNames(ExtensionOf(a.Name), ExtensionOf(b.Name));
        return byExtension != 0 ? byExtension < 0 : CompareNames(a.Name, b.Name) < 0;
    }
    case TListingSort::Name:
        return CompareNames(a.Name, b.Name) < 0;
    case TListingSort::Percent:
        return a.Percent < b.Percent;
    case TListingSort::Size:
        return a.Length < b.Length;
    }
    return false;
}

void AppendComment(std::string& out, const TMemberRow& row, const TZipNote& comments) {
    // Notes with fewer members than the listing leave the remaining rows without a comment.
    if (row.Index >= comments.Members.size()) {
        return;
    }
    const std::string indent(row.NameColumn, ' ');
    for (std::string_view line : Lines(comments.Members[row.Index].Comment)) {
        out += indent;
        out += WithoutLineFeed(line);
        out += '\n';
    }
}

} // namespace

std::optional<TZipNote> ParseZipNote(std::string_view text) {
    enum class TState { Member, Comment, ArchiveComment } state = TState::Member;
    TZipNote note;
    for (std::string_view line : Lines(text)) {
        const std::string_view bare = WithoutLineFeed(line);
        if (state == TState::ArchiveComment) {
            // From the archive's marker on, each line belongs to its comment, even one that begins
            // with "@ ".
            note.ArchiveComment += line;
        } else if (state == TState::Comment && bare == CommentEnd) {
            state = TState::Member;
        } else if (state == TState::Comment) {
            // back() is valid here: this state is entered only right after a member was pushed.
            note.Members.back().Comment += line;
        } else if (bare == ArchiveCommentStart) {
            state = TState::ArchiveComment;
        } else if (bare.starts_with("@ ")) {
            // The archive's marker begins with "@ " too, so it has to be tested before this
            // general case.
            note.Members.push_back({std::string(bare), {}});
            state = TState::Comment;
        } else {
            return std::nullopt;
        }
    }
    if (state == TState::Comment) {
        return std::nullopt;
    }
    return note;
}

std::string ComposeZipNote(const TZipNote& note) {
    std::string text;
    for (const TZipNoteEntry& member : note.Members) {
        text += member.NameLine;
        text += '\n';
        text += member.Comment;
        // The closing line must stand by itself, or ParseZipNote would read it as part of the
        // comment.
        if (!member.Comment.empty() && !member.Comment.ends_with('\n')) {
            text += '\n';
        }
        text += CommentEnd;
        text += '\n';
    }
    text += ArchiveCommentStart;
    text += '\n';
    text += note.ArchiveComment;
    return text;
}

std::string SortListing(std::string_view listing, const TListingOrder& order,
                        const TZipNote* comments) {
    const std::vector<std::string_view> lines = Lines(listing);
    const auto isRule = [](std::string_view line) { return line.starts_with(Rule); };
    const auto head = std::find_if(lines.begin(), lines.end(), isRule);
    // With no first rule head is already the end, and head + 1 would run past it.
    const auto foot = head == lines.end() ? head : std::find_if(head + 1, lines.end(), isRule);
    if (foot == lines.end()) {
        return std::string(listing);
    }
    std::vector<TMemberRow> rows;
    for (auto line = head + 1; line != foot; ++line) {
        rows.push_back(ParseMemberRow(*line, rows.size()));
    }
    std::stable_sort(rows.begin(), rows.end(), [&order](const TMemberRow& a, const TMemberRow& b) {
        return Before(a, b, order.Sort);
    });
    // This turns round equal rows as well: sizes 5 (a), 5 (b), 9 (c) come out as c, b, a.
    if (order.Reverse) {
        std::reverse(rows.begin(), rows.end());
    }
    std::string out;
    for (auto line = lines.begin(); line != head + 1; ++line) {
        out += *line;
    }
    for (const TMemberRow& row : rows) {
        // A row lies before the second rule, so its text ends in a line feed and a comment starts
        // on a new line.
        out += row.Text;
        if (comments != nullptr) {
            AppendComment(out, row, *comments);
        }
    }
    for (auto line = foot; line != lines.end(); ++line) {
        out += *line;
    }
    return out;
}

} // namespace kestra
