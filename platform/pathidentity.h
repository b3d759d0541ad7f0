#pragma once

// Whether two paths name the same file, file system or folder tree. Texts
// are never compared: a link, "..", a hard link or a doubled '/' names the
// same thing by another text, and "/a/x" is no part of "/a/xy".

#include <string>

namespace kestra {

// The same device and inode, links followed; false when either is missing.
bool IsSameEntry(const std::string& a, const std::string& b);

bool IsSameFileSystem(const std::string& a, const std::string& b);

// Whether path is folder or lies inside it, by whole components of the
// resolved paths. path need not exist yet: the part of it that does is
// resolved and the rest taken as written.
bool LiesWithin(const std::string& path, const std::string& folder);

} // namespace kestra
