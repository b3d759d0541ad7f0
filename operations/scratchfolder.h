#pragma once

// A folder of its own under the work folder for one run of an operation
// that extracts archives before it packs or scans them. It is made fresh,
// empty and private for each run, so that nothing left there by an earlier
// run, or put there by someone else, is taken for part of the selection;
// and it goes with everything in it when the run ends.

#include "operations/operation.h"
#include "platform/filetree.h"

#include <optional>
#include <string>
#include <string_view>

namespace kestra {

class TScratchFolder {
public:
    // Makes WorkDirectory/<stem>.XXXXXX with mode 0700. Kestra's own cache
    // folder is made when it is missing; any other work folder that is
    // missing or cannot be written is reported under caption, and there is
    // no scratch folder.
    static std::optional<TScratchFolder> Make(const TOperationContext& context,
                                              std::string_view caption, std::string_view stem);

    TScratchFolder(TScratchFolder&& other) noexcept;
    TScratchFolder& operator=(TScratchFolder&&) = delete;
    TScratchFolder(const TScratchFolder&) = delete;
    TScratchFolder& operator=(const TScratchFolder&) = delete;
    ~TScratchFolder();

    const std::string& Path() const { return Folder; }

    // Deletes the folder with everything in it; what could not be deleted.
    TTreeFailures Remove();

private:
    explicit TScratchFolder(std::string folder) : Folder(std::move(folder)) {}

    std::string Folder; // empty once removed
};

} // namespace kestra
