#pragma once

// Composing archiver command lines for /bin/sh. Every word Kestra writes is
// quoted when, and only when, the shell would otherwise change it, so plain
// lines come out exactly as the archivers' own command languages spell them
// and no name a user can give changes what a line does.

#include <initializer_list>
#include <string>
#include <string_view>

namespace kestra {

// What a DOS line sent to a printer port goes to the print spooler. A pipe
// can only stand at the end of a line, so the lines that print end with it.
inline constexpr std::string_view PrintSpoolerPipe = " | lpr";

// A switch, archive path, list file, folder or other argument word.
std::string QuoteWord(std::string_view word);

// The program word, first on a line: also quoted when it holds '='.
std::string QuoteProgram(std::string_view program);

// A file or member name relative to the current directory: as QuoteWord, and
// a name beginning with '-' is written "./name" so that no program reads it
// as a switch.
std::string QuoteName(std::string_view name);

// format with each "%s" replaced, in order, by the next argument as it
// stands (arguments are quoted by the caller). Blanks and the line end come
// from the format.
std::string FormatCommand(std::string_view format, std::initializer_list<std::string_view> args);

} // namespace kestra
