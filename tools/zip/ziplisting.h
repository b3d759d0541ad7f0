#pragma once

// PKZIP's verbose listing on Linux: unzip's listing (unzip -vq) with its
// member lines put in the order PKZIP's sort letters ask for, and zipnote's
// comments where PKZIP showed comments.

#include "tools/zip/pkzipline.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestra {

// zipnote's text: for each member, in the order of the central directory,
// its line "@ name" (kept as zipnote wrote it) and its comment, then the
// archive's comment.
struct TZipNoteEntry {
    std::string NameLine;
    std::string Comment; // whole lines, each ending in '\n'
};

struct TZipNote {
    std::vector<TZipNoteEntry> Members;
    std::string ArchiveComment;
};

// None when text is not what zipnote writes.
std::optional<TZipNote> ParseZipNote(std::string_view text);

// The text zipnote -w reads back.
std::string ComposeZipNote(const TZipNote& note);

// unzip -vq's listing with its member lines sorted; with comments, each
// member's comment follows its line, indented to the name column. A listing
// of an unexpected shape is given back as it stands.
std::string SortListing(std::string_view listing, const TListingOrder& order,
                        const TZipNote* comments);

} // namespace kestra
