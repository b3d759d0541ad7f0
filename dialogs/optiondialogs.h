#pragma once

// Every option dialog of the archivers, by the name a driver asks for.

#include "drivers/userinterface.h"

#include <functional>
#include <map>
#include <string>

class QWidget;

namespace kestra {

// Runs one dialog modally over parent on group; true when it ended with OK.
using TOptionDialogRunner =
    std::function<bool(QWidget* parent, TUserInterface& ui, TOptionGroup& group)>;

const std::map<std::string, TOptionDialogRunner, std::less<>>& OptionDialogs();

} // namespace kestra
