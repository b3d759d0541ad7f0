#pragma once

// The two choices an operation asks for in a dialog: the name and kind of
// the archive that Compress makes in a folder, and the kind that Convert
// repacks into. Both are kept from one use to the next within a run and
// never saved.

#include "operations/operation.h"

#include <array>
#include <optional>
#include <string>

namespace kestra {

// One flag per kind that Convert offers, in its order (ConvertKinds); one
// is on.
using TConvertFlags = std::array<bool, MadeKindCount>;

// Every run starts converting to ZIP.
TConvertFlags DefaultConvertFlags();

// A file name takes at most 255 bytes; the name field leaves room for a
// dot and the longest extension.
inline constexpr std::size_t NewArchiveExtLength = 3;
inline constexpr std::size_t NewArchiveNameLength = 255 - 1 - NewArchiveExtLength;

struct TArchiveChoices {
    TTextOption NewArchiveName{"", NewArchiveNameLength};
    TTextOption NewArchiveExt{std::string(KindOf(TArchiverId::Zip).Name), NewArchiveExtLength};
    TConvertFlags ConvertTo = DefaultConvertFlags();
};

// Empties the name and runs New Archive until it ends with a name the file
// system takes, or is cancelled; the new archive's file name: the name, a
// dot and the extension. An extension of the list is written in small
// letters, a typed one as it was typed.
std::optional<std::string> AskNewArchiveName(const TOperationContext& context);

// Runs Convert on the kind chosen last; on OK the kind.
std::optional<TArchiverId> AskConvertTarget(const TOperationContext& context);

// text with its capital letters A to Z made small: new archives are named
// with an extension in small letters.
std::string SmallLetters(std::string text);

// The first kind whose flag is on; None when none is.
TArchiverId ConvertTarget(const TConvertFlags& convertTo);

} // namespace kestra
