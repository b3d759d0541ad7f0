#pragma once

// A Kestra operation end to end: the compression objects' parts make a
// command script, which is written to the real command file and include
// lists, and the real runner vantor runs it on a pseudo-terminal, as the
// session's terminal window would, with the front-ends first on PATH and the
// script's password variables in its environment. Each line's exit status is shown after it by a
// command interpreter that wraps /bin/sh (the session's COMSPEC).

#include "drivers/compressionobject.h"
#include "shell/selection.h"
#include "support/files.h"
#include "support/process.h"
#include "support/scripteduser.h"
#include "support/tempfolder.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kestra::test {

// A prompt of a backend and what the user types when it shows.
struct TAnswer {
    std::string Prompt;
    std::string Keys;
};

struct TSessionRun {
    bool Ended = false;        // the runner ended in time
    std::string CommandFile;   // as the script was written
    std::string Output;        // everything the terminal showed
    std::vector<int> Statuses; // each line's exit status, in order
};

class TToolSession {
public:
    TToolSession();

    // A fresh script that does not pause between lines.
    void StartScript();

    // Adds a part of the objects to the script.
    void Add(TCommandPart part);

    // Writes the script and runs it in folder, answering the prompts in
    // order; environment's entries replace those of the same name.
    TSessionRun Run(const std::string& folder, const std::vector<TAnswer>& answers = {},
                    const std::vector<std::string>& environment = {});

    TCommandScript Script;
    TTempFolder Folder;
    TScriptedUser User;
    TDriverHost Host{User, User, Folder.File("kestra.ini")};

private:
    std::string StatusShell;
};

// The environment of a session on a screen tall enough for a whole view:
// the pager shows it at once and ends without waiting for the user.
inline const std::vector<std::string> TallScreen = {"LINES=1000", "LESS=-FX"};

// The members of selection, listed in list; none (the whole archive)
// without a selection.
std::optional<TListRequest> ListedMembers(const std::string& list, const TSelection* selection);

// A selection of a pane's lines; a name ending in '/' is a directory.
TSelection SelectionOf(const std::vector<std::string>& names);

// The members of a ZIP archive, sorted: as zipinfo lists them, and as
// Kestra's ZIP reader reads them.
std::vector<std::string> UnzipMembers(const std::string& archive);
std::vector<std::string> ReaderMembers(const std::string& archive);

// The regular files under folder, as paths relative to it, sorted.
std::vector<std::string> FilesUnder(const std::string& folder);

} // namespace kestra::test
