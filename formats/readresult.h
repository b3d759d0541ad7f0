#pragma once

// How a reader's walk over an archive's headers ended. The panes list what
// a damaged archive still holds; the archiver front-ends, which rewrite
// archives, refuse one.

#include <string>
#include <vector>

namespace kestra {

enum class TReadCode {
    Complete,      // the walk reached the archive's end
    Damaged,       // the walk stopped at a damaged or missing header or member
    NotThisFormat, // the file does not start with the format's signature
};

struct TReadResult {
    TReadCode Code = TReadCode::Complete;
    std::string Message; // why the walk stopped early; empty when complete

    bool IsComplete() const { return Code == TReadCode::Complete; }
};

// What a format's reader gives: its entries in stored order, up to any
// damage, and how the walk ended.
template <class TEntry> struct TReadEntries {
    std::vector<TEntry> Entries;
    TReadResult Result;
};

} // namespace kestra
