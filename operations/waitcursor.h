#pragma once

// The wait cursor for the lifetime of a scope. Scopes nest: the user
// interface counts them, so an inner one ending leaves the outer one's
// cursor in place.

#include "drivers/userinterface.h"

namespace kestra {

class TWaitCursor {
public:
    explicit TWaitCursor(TUserInterface& ui) : Ui(ui) { Ui.SetWaitCursor(true); }
    ~TWaitCursor() { Ui.SetWaitCursor(false); }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;

private:
    TUserInterface& Ui;
};

} // namespace kestra
