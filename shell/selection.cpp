/*
 * Copies a list's selected lines in index order, so later changes to the list leave the selection
 * alone.
 */
#include "shell/selection.h"

#include <utility>

namespace kestra {

TSelection GetSelection(const TSelectableList& list) {
    TSelection selection;
    // Read once: the list must not shrink during the loop.
    const int count = list.Count();
    for (int index = 0; index < count; ++index) {
        if (list.IsSelected(index)) {
            TListLine line = list.Line(index);
            if (!LeavesList(line)) {
                selection.push_back(std::move(line));
            }
        }
    }
    return selection;
}

void FreeSelection(TSelection& selection) {
    selection.clear();
    // clear keeps the capacity; this asks for its release.
    selection.shrink_to_fit();
}

} // namespace kestra
