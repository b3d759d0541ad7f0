#pragma once

// The selection buffer: the selected lines of a file list, top to bottom,
// taken when an operation starts and kept unchanged until it ends.

#include <cstdint>
#include <string>
#include <vector>

namespace kestra {

// One line of a file list: the text shown, the exact name it stands for
// (Linux names may hold blanks, so the name is never read back from the
// text), its size in bytes and whether it names a directory (in archive mode
// the line that closes the archive counts as one).
struct TListLine {
    std::string Text;
    std::string Name;
    std::uint64_t Size = 0;
    bool IsDirectory = false;
};

// What an operation can ask of a file list.
class TSelectableList {
public:
    virtual ~TSelectableList() = default;
    virtual int Count() const = 0;
    virtual TListLine Line(int index) const = 0;
    virtual bool IsSelected(int index) const = 0;
};

using TSelection = std::vector<TListLine>;

TSelection GetSelection(const TSelectableList& list);
void FreeSelection(TSelection& selection);

} // namespace kestra
