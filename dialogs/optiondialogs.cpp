#include "dialogs/optiondialogs.h"

namespace kestra {

const std::map<std::string, TOptionDialogRunner, std::less<>>& OptionDialogs() {
    static const std::map<std::string, TOptionDialogRunner, std::less<>> dialogs = {};
    return dialogs;
}

} // namespace kestra
