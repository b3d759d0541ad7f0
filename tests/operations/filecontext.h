#pragma once

// What the file operations (Copy, Move, Duplicate) are given in their
// tests: the two panes and the program's parts, with no shell and no work
// folder, which they never use.

#include "drivers/archivertable.h"
#include "operations/archivechoices.h"
#include "operations/operation.h"

#include <utility>

namespace kestra::test {

struct TFileOperationParts {
    TArchiverTable& Archivers;
    TUserInterface& Ui;
    TSessionRunner& Runner;
    TArchiveChoices& Choices;
};

inline TOperationContext FileOperationContext(TPaneState source, TPaneState target,
                                              const TFileOperationParts& parts) {
    return {std::move(source),
            std::move(target),
            parts.Archivers,
            parts.Ui,
            {},
            {},
            "",
            parts.Runner,
            parts.Choices,
            "",
            ""};
}

} // namespace kestra::test
