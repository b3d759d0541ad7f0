#include "shell/selection.h"

namespace kestra {

TSelection GetSelection(const TSelectableList& list) {
    TSelection selection;
    const int count = list.Count();
    for (int index = 0; index < count; ++index) {
        if (list.IsSelected(index)) {
            selection.push_back(list.Line(index));
        }
    }
    return selection;
}

void FreeSelection(TSelection& selection) {
    selection.clear();
    selection.shrink_to_fit();
}

} // namespace kestra
