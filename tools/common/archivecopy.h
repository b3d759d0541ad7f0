#pragma once

// An archive that a backend changes, worked on as a copy in a scratch
// folder: the archive is replaced only once the front-end has checked the
// backend's work, and what a backend leaves beside the archive (jlha's
// NAME.bak) stays in the scratch folder instead of replacing a file of the
// user's.

#include "tools/common/scratchfolder.h"

#include <string>

namespace kestra {

class TArchiveCopy {
public:
    // A scratch folder in workFolder, or beside archive when workFolder is
    // empty, holding a copy of archive under copyName, or under its own name
    // when copyName is empty (no copy when archive does not exist yet).
    // Ready() tells whether that worked.
    TArchiveCopy(const std::string& archive, const std::string& workFolder,
                 const std::string& copyName = {});

    bool Ready() const { return IsReady; }

    // Why the copy is not ready, as a line to say.
    std::string Problem() const;

    // The scratch folder, for more of the backend's work.
    const std::string& Folder() const { return Scratch.Path; }

    // The copy the backend is to change; absolute.
    const std::string& Path() const { return CopyPath; }

    // Puts the copy in the archive's place with the archive's permissions
    // (those of a new file for a new archive). False, errno set, when the
    // archive stays as it was.
    bool Commit();

private:
    std::string Archive;
    TScratchFolder Scratch;
    std::string CopyPath;
    bool IsReady = false;
    int Error = 0;
};

} // namespace kestra
