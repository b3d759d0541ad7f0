#pragma once

// The progress of one Copy or Move: what is done of the totals measured
// before the work began, shown to the user, who may cancel. Items are the
// files and links copied or moved; folders only hold them.

#include "drivers/userinterface.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kestra {

struct TTotals {
    std::uint64_t Items = 0;
    std::uint64_t Bytes = 0;

    TTotals& operator+=(const TTotals& other) {
        Items += other.Items;
        Bytes += other.Bytes;
        return *this;
    }
};

// The files and links at path, in all its folders, and their bytes; a link
// is not followed, system entries are not counted.
TTotals MeasureTree(const std::string& path);

// Begins the user's progress on construction and ends it on destruction.
class TProgress {
public:
    TProgress(TUserInterface& ui, std::string_view caption, const TTotals& totals);
    ~TProgress();
    TProgress(const TProgress&) = delete;
    TProgress& operator=(const TProgress&) = delete;

    // bytes of the file name are copied so far; false once the user has
    // cancelled, and the file is then to be given up.
    bool InFile(std::uint64_t bytes, std::string_view name);
    // done (one file, or a folder moved whole) has ended at name.
    void Done(const TTotals& done, std::string_view name);
    bool Cancelled() const { return IsCancelled; }

private:
    bool Report(std::uint64_t bytes, std::string_view name);

    TUserInterface& Ui;
    TTotals Finished;
    bool IsCancelled = false;
};

} // namespace kestra
