#pragma once

// The lines Kestra writes for PKZIP, read as PKZIP read them, and the
// argument vectors that make Info-ZIP's zip do the same work. PKZIP takes
// its switches anywhere on the line ("A.ZIP -m @list"): the first word that
// is no switch is the archive, "@file" names a list file, and every other
// word is a name.

#include "tools/common/listfile.h"

#include <optional>
#include <string>
#include <vector>

namespace kestra {

enum class TPkZipAction { Add, Delete, List, Comment };
enum class TPkZipUpdate { Add, Freshen, Update };
enum class TPkZipArchiveDate { Current, Keep, Latest };
enum class TListingSort { Original, Date, Extension, Name, Percent, Size };

struct TListingOrder {
    TListingSort Sort = TListingSort::Original;
    bool Reverse = false;
};

struct TPkZipLine {
    TPkZipAction Action = TPkZipAction::Add;
    std::string Archive;
    std::vector<std::string> ListFiles;
    std::vector<std::string> Names;

    std::string Level; // zip's level switch, empty for zip's default
    TPkZipUpdate Update = TPkZipUpdate::Add;
    TPkZipArchiveDate Date = TPkZipArchiveDate::Current;
    std::string Since;                   // zip's -t date (mmddyyyy), empty for none
    std::optional<std::string> Password; // an empty one is asked for on the terminal
    bool Recurse = false;
    bool StorePaths = false;
    std::string WorkFolder;
    bool CommentArchive = false;
    bool CommentFiles = false;
    bool Move = false;

    bool ListComments = false;
    TListingOrder Order;

    // One line each for the switches that are passed over or done otherwise.
    std::vector<std::string> Notices;
};

// The line's words after the program name; none, with error set, when a
// word cannot be understood.
std::optional<TPkZipLine> ParsePkZipLine(const std::vector<std::string>& words, std::string& error);

// PKZIP's date filter mmddyy as zip's mmddyyyy. Years 80 to 99 are 19yy, the
// others 20yy (no ZIP date lies before 1980). A month or day of 0, or a day
// past the month's end, compares in PKZIP's packed dates like the first day
// that follows, so it is moved there. None when it is no such date.
std::optional<std::string> ZipDateOf(std::string_view mmddyy);

// zip's arguments for adding: the names come on standard input (-@), taken
// literally (-nw).
std::vector<std::string> ZipAddArguments(const TPkZipLine& line);

// zip's arguments for deleting: the patterns come on standard input.
std::vector<std::string> ZipDeleteArguments(const TPkZipLine& line);

// What zip is to add for the entries: names as they stand, "every file" of a
// folder as its entries (folders only with recursion, which zip then walks),
// with recursion a listed folder as itself. Problems says, one line each,
// what cannot be added.
struct TZipInput {
    std::vector<std::string> Names;
    std::vector<std::string> Problems;
};
TZipInput ZipInputNames(const std::vector<TListEntry>& entries, bool recurse);

// The text for zip's standard input: one name per line. A name holding a
// line feed or a carriage return cannot be passed so; it is left out and
// named in problems.
std::string NamesOnInput(const std::vector<std::string>& names, std::vector<std::string>& problems);

} // namespace kestra
