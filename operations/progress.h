#pragma once

// The progress of one Copy or Move: what is done of the totals measured
// before the work began, shown to the user, who may cancel.

#include "drivers/userinterface.h"
#include "platform/filetree.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kestra {

// Begins the user's progress on construction and ends it on destruction.
class TProgress : public TTreeProgress {
public:
    TProgress(TUserInterface& ui, std::string_view caption, const TTotals& totals);
    ~TProgress() override;
    TProgress(const TProgress&) = delete;
    TProgress& operator=(const TProgress&) = delete;

    bool InFile(std::uint64_t bytes, std::string_view name) override;
    void Done(const TTotals& done, std::string_view name) override;
    bool Cancelled() const override { return IsCancelled; }

private:
    bool Report(std::uint64_t bytes, std::string_view name);

    TUserInterface& Ui;
    TTotals Finished;
    bool IsCancelled = false;
};

} // namespace kestra
