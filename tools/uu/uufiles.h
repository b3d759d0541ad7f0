#pragma once

// Where encoded sections go and where the decoder looks for the rest of
// them. One section of data.bin goes to data.bin.uue (data.bin.xxe in XX);
// several go to data.bin.u01, data.bin.u02, ... (data.bin.x01, ...).

#include "tools/uu/uucodec.h"

#include <optional>
#include <string>
#include <vector>

namespace kestra {

std::vector<std::string> SectionFileNames(const std::string& name, std::size_t count,
                                          TUuAlphabet alphabet);

// The file that holds section number of the file whose section file path
// is; none when path is not named like a section file.
std::optional<std::string> SiblingSectionFile(const std::string& path, int number);

// The number of the section that the file name, beside path, holds: the
// number SiblingSectionFile names it for. None when it names no sibling
// section file of path.
std::optional<int> SiblingSectionNumber(const std::string& path, const std::string& name);

// The name a decoded file is written under in the current folder: the begin
// line's name without any folders, so that an encoded text cannot place a
// file elsewhere. None when nothing usable is left.
std::optional<std::string> DecodedFileName(const std::string& beginName);

} // namespace kestra
