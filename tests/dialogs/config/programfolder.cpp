/*
 * Writes stub shell scripts that exit at once with success, so a folder on disk can hold runnable
 * files under the expected program names.
 */
#include "programfolder.h"

#include <filesystem>
#include <fstream>

namespace kestra::test {

namespace fs = std::filesystem;

void MakeFile(const std::string& path, bool executable) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path) << "#!/bin/sh\nexit 0\n";
    if (executable) {
        // With add the file keeps the permission bits it was created with; the default option
        // would replace them.
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add);
    }
}

void MakeProgramFolder(const std::string& folder) {
    MakeFile(folder + "/kestra", true);
    for (const char* program : {"pkzip", "pkunzip", "pkzipfix", "zip2exe", "lha_e", "zoo", "pak",
                                "arj", "uuencode", "uudecode", "scan"}) {
        MakeFile(folder + "/tools/" + program, true);
    }
}

} // namespace kestra::test
