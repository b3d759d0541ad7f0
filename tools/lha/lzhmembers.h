#pragma once

// The members of an LZH archive as lha_e needs them: the entries the LZH
// reader gives, with the names lhasa extracts them under.

#include "formats/lzhreader.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestra {

struct TLzhMember : TLzhEntry {
    std::string LhasaName; // what lhasa calls it and extracts it as
};

// The members of the archive at path in their order; none, with error set,
// when it cannot be read, is no LZH archive or a header is damaged.
std::optional<std::vector<TLzhMember>> ReadLzhMembers(const std::string& path, std::string& error);

// lhasa's pattern match of its extraction filters: '*' any run, '?' any
// one character, everything else itself.
bool LhasaMatches(std::string_view pattern, std::string_view name);

} // namespace kestra
