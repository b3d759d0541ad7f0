/*
 * Builds the source files of the archiver tests and turns results into forms that compare easily.
 * A file's content is derived from its name alone, so MakeFolders can write it and ExpectContents
 * can work it out again without a copy being kept. Member lists and output lines come back sorted,
 * so tests do not depend on an archiver's order.
 */
#include "archivertest.h"

#include "formats/directoryreader.h"

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <sys/stat.h>

namespace kestra::test {

// Twenty equal lines: "a.txt" gives 20 times 17 bytes, 340 in all, which compresses well.
std::string ContentOf(const std::string& name) {
    std::string content;
    for (int i = 0; i < 20; ++i) {
        content += "content of " + name + "\n";
    }
    return content;
}

// Midnight of January 1 in local time; tm_mon stays 0, and -1 lets mktime find out about daylight
// saving.
std::time_t StartOf(int year) {
    std::tm day{};
    day.tm_year = year - 1900;
    day.tm_mday = 1;
    day.tm_isdst = -1;
    return std::mktime(&day);
}

// A failed read comes back as a one-entry list, so the caller's comparison fails with a readable
// text.
TNames PaneMembers(TArchiverId kind, const std::string& archive) {
    TArchiveDirectory directory;
    if (ReadArchive(KindOf(kind), archive, directory) != 0) {
        return {"the reader failed"};
    }
    TNames names;
    for (const TArchiveMember& member : directory.Members) {
        names.emplace_back(member.Name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The first line is dropped unseen; empty output gives an empty list.
TNames LinesAfterFirst(const std::string& output) {
    std::istringstream in(output);
    TNames lines;
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The search resumes one character on, so overlapping matches count: "aa" is found twice in "aaa".
std::size_t Occurrences(const std::string& output, const std::string& text) {
    std::size_t count = 0;
    for (std::size_t at = output.find(text); at != std::string::npos;
         at = output.find(text, at + 1)) {
        ++count;
    }
    return count;
}

void TArchiverTest::MakeFolders(const TNames& names) {
    for (const std::string& folder : {Source, Archives, Out}) {
        // mkdir also fails on an existing folder, so this works once per test; the ASSERT leaves
        // only this method, not the calling test.
        ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0) << folder;
    }
    for (const std::string& name : names) {
        // Lets a name carry folders, as in "sub/a.txt".
        std::filesystem::create_directories(
            std::filesystem::path(Source + "/" + name).parent_path());
        WriteFile(Source + "/" + name, ContentOf(name));
    }
}

void TArchiverTest::ExpectContents(const std::string& folder, const TNames& names) {
    for (const std::string& name : names) {
        EXPECT_EQ(ReadFile(folder + "/" + name), ContentOf(name)) << name;
    }
}

} // namespace kestra::test
