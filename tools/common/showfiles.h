#pragma once

// Showing extracted members on the screen, or sending them to the print
// spooler through a pipe: each member's bytes under a header that names it.

#include <string>
#include <string_view>
#include <vector>

namespace kestra {

// The header that names member before its bytes, on standard output:
//
//   ::::::::
//   NAME
//   ::::::::
void ShowMemberHeader(std::string_view member);

// Copies what is left to read from fd to standard output; false when fd
// could not be read to its end.
bool CopyToOutput(int fd);

struct TExtractedMember {
    std::string Extracted; // the file a backend extracted it to
    std::string Member;
};

// Writes each member to standard output under its header. One line each in
// the result for a member that was not extracted.
std::vector<std::string> ShowExtracted(const std::vector<TExtractedMember>& members);

} // namespace kestra
