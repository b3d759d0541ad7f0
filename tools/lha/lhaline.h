#pragma once

// The lines Kestra writes for LHArc, read as LHArc read them: the command,
// its switches, and the archive last; the names come on standard input.
//
//   lha_e a  A.LZH <list          add (u: new or newer files, f: newer
//                                  files the archive has, m: move the new
//                                  or newer ones, "m /c" or "m a": move all)
//   lha_e a /r1  /x1 /l2  '/wDIR' /t /z1  A.LZH <list
//                                  recurse, keep folders, work folder,
//                                  archive dated by its newest member, store
//   lha_e e /x1 /l2 /m1 /c1  A.LZH [<list]
//                                  extract (with folders, overwriting without
//                                  asking, whatever the times)
//   lha_e p  A.LZH [<list]        show
//   lha_e v A.LZH, lha_e t A.LZH  list, test
//   lha_e d A.LZH <list           delete
//   lha_e s A.LZH                 self-extracting program

#include <optional>
#include <string>
#include <vector>

namespace kestra {

enum class TLhaAction { Add, Extract, Show, List, Test, Delete, SelfExtract };

// Which of the files named are added.
enum class TLhaSelection { All, NewOrNewer, NewerExisting };

struct TLhaLine {
    TLhaAction Action = TLhaAction::List;
    std::string Archive;

    TLhaSelection Selection = TLhaSelection::All;
    bool Move = false;
    bool IgnoreTimes = false; // /c: adding and extracting whatever the times
    bool Recurse = false;     // /r
    bool KeepFolders = false; // /x
    std::string WorkFolder{}; // /w
    bool LatestDate = false;  // /t
    bool Store = false;       // /z
    bool Overwrite = false;   // /m: no question before a file is replaced

    bool operator==(const TLhaLine&) const = default;
};

// The line's words after the program name; none, with error set, when a
// word cannot be understood.
std::optional<TLhaLine> ParseLhaLine(const std::vector<std::string>& words, std::string& error);

} // namespace kestra
