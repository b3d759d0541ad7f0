#pragma once

// Paging a screen view. The DOS archivers' view commands stopped after
// every screen ("more"); on Linux the terminal window of a session that does
// not pause closes the moment the last line has ended, taking the member
// with it before it has been read.

#include <sys/types.h>

namespace kestra {

// While it lives, standard output and standard error of this process, and so
// of every backend it starts, go through a pager when standard output is a
// terminal: less, which waits at the end until the user leaves it, or the
// system's more where less is not installed. Otherwise nothing changes.
class TScreenPager {
public:
    TScreenPager();
    // Ends the pager's input and waits until the user has left it.
    ~TScreenPager();
    TScreenPager(const TScreenPager&) = delete;
    TScreenPager& operator=(const TScreenPager&) = delete;

private:
    pid_t Pager = -1;
    int SavedOutput = -1;
    int SavedErrors = -1;
};

} // namespace kestra
