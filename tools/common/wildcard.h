#pragma once

// Escaping names for backends that read member names as patterns, so that
// each name matches exactly the member of that name and nothing else.

#include "tools/common/listfile.h"

#include <string>
#include <string_view>

namespace kestra {

// Info-ZIP's zip (-d) and unzip: '*', '?' and '[' are wild and '\' takes the
// next character literally, in every name (a '\' in a name without wild
// characters counts as an escape too). A leading '-' is escaped as well, so
// that unzip, which reads switches among the names, takes it as a name.
std::string EscapeInfoZipPattern(std::string_view name);

// The Info-ZIP pattern that matches what entry names: the member itself,
// everything under the folder, or every member.
std::string InfoZipPattern(const TListEntry& entry);

} // namespace kestra
