#pragma once

// The lines Kestra writes for PAK, read as PAK read them: the command, its
// switches, the archive, then "@list" or "*" for the names.
//
//   pak A /WP /M  A.PAK @list      add (U: new or newer, F: newer ones it
//                                   has; "m A": move), /WA /WO /WP /WN: an
//                                   existing member replaced always, when
//                                   older, after asking, never; /G=pw,
//                                   /T=work folder, /R /H comments, /L
//                                   archive dated by its newest member,
//                                   /I /PATH subfolders with their paths
//   pak E /WP /PATH /M  A.PAK @list  extract (the same overwrite switches;
//                                   /M deletes what was extracted)
//   pak P  A.PAK @list              show
//   pak e A.PAK                     extract every member
//   pak V [/R] A.PAK, pak T A.PAK   list (with comments), test
//   pak D A.PAK @list               delete
//   pak r -c A.PAK                  comment
//   pak c A.PAK /EXE                self-extracting program

#include <optional>
#include <string>
#include <vector>

namespace kestra {

enum class TPakAction { Add, Extract, Show, List, Test, Delete, Comment, SelfExtract };
enum class TPakSelection { All, NewOrNewer, NewerExisting };
enum class TPakOverwrite { Ask, Always, Older, Never };

struct TPakLine {
    TPakAction Action = TPakAction::List;
    std::string Archive;
    std::string ListFile{}; // behind '@'; empty with "*" or none

    TPakSelection Selection = TPakSelection::All;
    TPakOverwrite Overwrite = TPakOverwrite::Ask;
    bool Move = false; // adding: the files go; extracting: the members go
    std::optional<std::string> Password{};
    std::string WorkFolder{};
    bool LatestDate = false;
    bool Recurse = false;
    bool KeepFolders = false;

    // One line each for the switches that ARC archives cannot honour.
    std::vector<std::string> Notices{};

    bool operator==(const TPakLine&) const = default;
};

// The line's words after the program name; none, with error set, when a
// word cannot be understood.
std::optional<TPakLine> ParsePakLine(const std::vector<std::string>& words, std::string& error);

} // namespace kestra
