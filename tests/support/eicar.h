#pragma once

// The anti-virus test file, and a signature database for it, put together
// only when a test runs so that no file of the source tree is one.

#include "support/files.h"
#include "support/process.h"

#include <string>

namespace kestra::test {

inline std::string EicarTestFile() {
    return std::string("X5O!P%@AP[4\\PZX54(P^)7CC)7}$") +
           "EICAR-STANDARD-ANTIVIRUS-TEST-FILE!$H+H*";
}

// Writes eicar.com and its MD5 signature database test.hdb (made by ClamAV's
// sigtool) into folder; the database's path, or the sigtool's words when it
// failed.
struct TEicarDatabase {
    bool Made = false;
    std::string PathOrError;
};

inline TEicarDatabase MakeEicarDatabase(const std::string& folder) {
    WriteFile(folder + "/eicar.com", EicarTestFile());
    const TProgramRun signature = RunProgram({"sigtool", "--md5", "eicar.com"}, folder);
    if (signature.Status != 0) {
        return {false, signature.Output};
    }
    const std::string database = folder + "/test.hdb";
    return {WriteFile(database, signature.Output), database};
}

} // namespace kestra::test
