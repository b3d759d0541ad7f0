#pragma once

// What the LZH, ZOO and PAK end-to-end tests share: a session, files whose
// names a shell, a pattern or a switch reader would take for something
// else, and the folders the sessions run in.

#include "drivers/archiverkinds.h"
#include "drivers/compressionobject.h"
#include "toolsession.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

namespace kestra::test {

using TNames = std::vector<std::string>;

// Twenty lines naming the file: each file's content tells which it is.
std::string ContentOf(const std::string& name);

// 1 January of year, local time.
std::time_t StartOf(int year);

// The members of archive as the driver reads them into a pane, sorted.
TNames PaneMembers(TArchiverId kind, const std::string& archive);

// The lines of a program's output that follow its first line, sorted.
TNames LinesAfterFirst(const std::string& output);

// How often text occurs in output.
std::size_t Occurrences(const std::string& output, const std::string& text);

class TArchiverTest : public ::testing::Test {
protected:
    // The folders of the session, and in Source a file of its own content
    // for each of names.
    void MakeFolders(const TNames& names);

    // Each file named in folder holds its content.
    void ExpectContents(const std::string& folder, const TNames& names);

    TToolSession Session;
    const std::string Source = Session.Folder.File("source");
    const std::string Archives = Session.Folder.File("arch ives");
    const std::string Out = Session.Folder.File("out");
};

} // namespace kestra::test
