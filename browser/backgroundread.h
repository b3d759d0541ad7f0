#pragma once

// A folder or an archive of a million entries takes seconds to read and to
// put in order. That work runs on a thread of its own while the window waits
// in a nested event loop: it repaints, moves and resizes meanwhile, but takes
// no click, key, drop or command, since each of them could read or change the
// pane being filled. A refused press beeps; a close asked for meanwhile is
// carried out once the reading has ended.

#include <functional>

class QWidget;

namespace kestra {

class TUserInterface;

// Runs read on a thread of its own and returns when it has ended; window
// takes no input from the user meanwhile. An exception read throws is thrown
// here.
void ReadBesideTheWindow(QWidget& window, TUserInterface& ui, const std::function<void()>& read);

} // namespace kestra
