#pragma once

// The lines Kestra writes for ZOO, read as ZOO read them: a command word
// with its modifier letters, the archive, then the names.
//
//   zoo aI:P  A.ZOO <list      add (u: only files already in it and newer;
//                               n: only new files; un: new or newer), the
//                               names on standard input (I), without
//                               folders (:), packed (P) or stored (f),
//                               moved (M)
//   zoo xOS A.ZOO a b          extract (O: overwrite without asking; S:
//                               also over newer files; p: to the screen)
//   zoo p  A.ZOO a b           show on the screen
//   zoo V A.ZOO, zoo VC A.ZOO  list; comments are listed in any case
//   zoo -test A.ZOO            test
//   zoo -comment A.ZOO         comment the members
//   zoo DPI A.ZOO <list        delete and pack
//   zoo P A.ZOO                pack

#include <optional>
#include <string>
#include <vector>

namespace kestra {

enum class TZooAction { Add, Extract, Show, List, Test, Comment, Delete, Pack };

struct TZooLine {
    TZooAction Action = TZooAction::List;
    std::string Archive;
    std::vector<std::string> Names{}; // after the archive, as members are named
    bool NamesOnInput = false;        // I

    bool OnlyExisting = false; // u
    bool OnlyNew = false;      // n
    bool KeepFolders = true;   // no ':'
    bool Store = false;        // f
    bool Move = false;         // M

    bool Overwrite = false; // O
    bool Supersede = false; // S

    // One line each for what is done otherwise than ZOO did it.
    std::vector<std::string> Notices{};

    bool operator==(const TZooLine&) const = default;
};

// The line's words after the program name; none, with error set, when a
// word cannot be understood.
std::optional<TZooLine> ParseZooLine(const std::vector<std::string>& words, std::string& error);

} // namespace kestra
