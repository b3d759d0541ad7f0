#pragma once

// Every option dialog of the archivers, by the id a driver asks for.

#include "drivers/userinterface.h"

#include <functional>
#include <map>

class QWidget;

namespace kestra {

// Runs one dialog modally over parent on group; true when it ended with OK.
using TOptionDialogRunner =
    std::function<bool(QWidget* parent, TUserInterface& ui, TOptionGroup& group)>;

const std::map<TDialogId, TOptionDialogRunner>& OptionDialogs();

} // namespace kestra
