#pragma once

// What the PKZIP tests share: a scripted user and a settings file in a fresh
// folder.

#include "drivers/pkzipobject.h"

#include "support/files.h"
#include "support/scripteduser.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace kestra::test {

class PkZipTest : public ::testing::Test {
protected:
    TScriptedUser User;
    TTempFolder Folder;
    std::string SettingsFile = Folder.File("kestra.ini");
    TDriverHost Host{User, User, SettingsFile};

    void WriteSettings(const std::string& text) { std::ofstream(SettingsFile) << text; }
};

} // namespace kestra::test
