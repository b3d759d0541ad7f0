#pragma once

// A folder of the front-end's own for the time of one piece of work: where a
// backend extracts before the front-end puts each file in its place, or
// where the files for a backend are gathered under the names it is to store.

#include <string>

namespace kestra {

class TScratchFolder {
public:
    // Made fresh in parent with mode 0700; Path stays empty when it cannot
    // be made.
    explicit TScratchFolder(const std::string& parent);
    // Removes the folder and all it holds; links in it are removed, never
    // followed.
    ~TScratchFolder();
    TScratchFolder(const TScratchFolder&) = delete;
    TScratchFolder& operator=(const TScratchFolder&) = delete;

    std::string Path;
};

// The folder for temporary files: $TMPDIR, else /tmp.
std::string TemporaryFolder();

// path made absolute against the current folder.
std::string AbsolutePath(const std::string& path);

} // namespace kestra
