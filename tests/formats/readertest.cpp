/*
 * Runs a directory reader on an archive from the test data and compares its listing with the
 * expected members. A mismatch prints both lists in full, in one layout, so they can be read
 * against each other.
 */
#include "readertest.h"

#include <sstream>

namespace kestra {

std::string TestDataPath(const std::string& relativePath) {
    return std::string(KESTRA_TEST_DATA) + "/" + relativePath;
}

TListing ListArchive(TDirectoryReader reader, const std::string& relativePath) {
    TListing listing;
    const auto file = TArchiveFile::Open(TestDataPath(relativePath));
    if (!file) {
        // ADD_FAILURE does not leave the function, hence the return; the caller gets Ok false and
        // no members.
        ADD_FAILURE() << "cannot open " << relativePath;
        return listing;
    }
    listing.Ok = reader(*file, listing.Members);
    return listing;
}

namespace {

std::string Described(const TArchiveMembers& members) {
    std::ostringstream text;
    for (const TArchiveMember& member : members) {
        text << "\n  \"" << member.Name << "\" shown \"" << member.ShownName << "\" "
             << member.Size;
    }
    return text.str();
}

} // namespace

::testing::AssertionResult SameMembers(const TArchiveMembers& members,
                                       const std::vector<TExpectedMember>& expected) {
    // Equal sizes are settled first, as the loop indexes expected by the position in members.
    bool same = members.size() == expected.size();
    for (std::size_t i = 0; same && i < members.size(); ++i) {
        const TExpectedMember& want = expected[i];
        const std::string& shown = want.Shown.empty() ? want.Name : want.Shown;
        same = members[i].Name == want.Name && members[i].ShownName == shown &&
               members[i].Size == want.Size;
    }
    if (same) {
        return ::testing::AssertionSuccess();
    }
    // Turned into the reader's own member type, with an empty Shown filled in, so that Described
    // can print both sides.
    TArchiveMembers wanted;
    for (const TExpectedMember& want : expected) {
        wanted.push_back({want.Name, want.Shown.empty() ? want.Name : want.Shown, want.Size});
    }
    return ::testing::AssertionFailure()
           << "listed:" << Described(members) << "\nexpected:" << Described(wanted);
}

} // namespace kestra
