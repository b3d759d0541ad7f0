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

// The name of the line that leaves what a list shows: the parent folder's
// line, or the line that closes an archive.
inline constexpr const char* ParentName = "..";

// Whether line is the one that leaves the list's folder or archive. It is
// never an item of a selection: a selected parent would hand the operation
// the folder that holds this one.
inline bool LeavesList(const TListLine& line) {
    return line.IsDirectory && line.Name == ParentName;
}

// What an operation can ask of a file list.
class TSelectableList {
public:
    virtual ~TSelectableList() = default;
    virtual int Count() const = 0;
    virtual TListLine Line(int index) const = 0;
    virtual bool IsSelected(int index) const = 0;
};

using TSelection = std::vector<TListLine>;

// The selected lines, top to bottom; never the line that leaves the list.
TSelection GetSelection(const TSelectableList& list);
void FreeSelection(TSelection& selection);

} // namespace kestra
