#include "tools/lha/lzhmembers.h"

#include "tools/common/dostime.h"
#include "tools/common/filewindow.h"
#include "tools/common/littleendian.h"

namespace kestra {

namespace {

constexpr std::size_t CommonLength = 22; // through level 0/1's name length
constexpr std::size_t MethodOffset = 2;
constexpr std::size_t MethodLength = 5;
constexpr std::size_t StoredSizeOffset = 7;
constexpr std::size_t OriginalSizeOffset = 11;
constexpr std::size_t TimeOffset = 15;
constexpr std::size_t LevelOffset = 20;
constexpr std::size_t NameLengthOffset = 21;
constexpr std::size_t NameOffset = 22;
constexpr std::size_t ShortHeaderExtra = 2;  // the bytes H does not count
constexpr std::size_t Level0TailLength = 2;  // CRC
constexpr std::size_t Level1TailLength = 5;  // CRC, OS id, first extended size
constexpr std::size_t Level1OsAfterName = 2; // past the CRC
constexpr std::size_t Level2OsOffset = 23;
constexpr std::size_t Level2FirstExtendedOffset = 24;
constexpr std::size_t Level2MinimumLength = 26;
constexpr std::size_t ExtendedSizeLength = 2;
constexpr std::size_t MinimumExtendedSize = 3;
constexpr std::uint8_t NameExtension = 1;
constexpr std::uint8_t FolderExtension = 2;
constexpr std::string_view FolderMethod = "-lhd-";
constexpr char FolderSeparator = '\xFF';

// lhasa takes a name without small letters from these systems for a DOS
// name and extracts it in small letters.
constexpr std::string_view DosLikeSystems("\0M2a", 4);

struct TParts {
    std::string Folder; // with a trailing '/' unless empty
    std::string Name;
};

std::string WithSlashes(std::string_view name) {
    std::string path(name);
    for (char& c : path) {
        c = c == '\\' ? '/' : c;
    }
    return path;
}

std::string FolderPath(std::string_view stored) {
    std::string folder(UpToNul(stored));
    for (char& c : folder) {
        c = c == FolderSeparator ? '/' : c;
    }
    if (!folder.empty() && !folder.ends_with('/')) {
        folder += '/';
    }
    return folder;
}

std::string LhasaNameOf(const std::string& name, std::uint8_t system) {
    const bool dosLike = DosLikeSystems.find(static_cast<char>(system)) != std::string_view::npos;
    if (!dosLike || name.find_first_of("abcdefghijklmnopqrstuvwxyz") != std::string::npos) {
        return name;
    }
    std::string lower = name;
    for (char& c : lower) {
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return lower;
}

// Follows the extended headers whose first size field is at position;
// false when they do not end within limit.
bool ReadExtendedHeaders(const TFileWindow& file, std::uint64_t position, std::uint64_t limit,
                         TParts& parts) {
    for (;;) {
        const std::optional<std::string> sizeField = file.Read(position, ExtendedSizeLength);
        if (!sizeField || position + ExtendedSizeLength > limit) {
            return false;
        }
        const std::uint16_t size = Le16(*sizeField, 0);
        if (size == 0) {
            return true;
        }
        if (size < MinimumExtendedSize || position + size > limit) {
            return false;
        }
        const std::optional<std::string> extension =
            file.Read(position + ExtendedSizeLength, size - ExtendedSizeLength);
        if (!extension) {
            return false;
        }
        const std::string_view data = std::string_view(*extension).substr(1);
        if (Le8(*extension, 0) == NameExtension) {
            parts.Name = UpToNul(data);
        } else if (Le8(*extension, 0) == FolderExtension) {
            parts.Folder = FolderPath(data);
        }
        position += size;
    }
}

struct THeader {
    TLzhMember Member;
    std::uint64_t Next = 0;
};

THeader HeaderOf(std::string_view common, const TParts& parts, std::uint8_t system,
                 std::time_t time, std::uint64_t next) {
    THeader header;
    header.Member.Name = parts.Folder + parts.Name;
    header.Member.LhasaName = LhasaNameOf(header.Member.Name, system);
    header.Member.Size = Le32(common, OriginalSizeOffset);
    header.Member.ModificationTime = time;
    header.Member.IsFolder = common.substr(MethodOffset, MethodLength) == FolderMethod;
    header.Next = next;
    return header;
}

std::optional<THeader> ReadShortHeader(const TFileWindow& file, std::uint64_t offset,
                                       std::string_view common, bool isLevel1) {
    const std::size_t length = Le8(common, 0) + ShortHeaderExtra;
    const std::size_t nameLength = Le8(common, NameLengthOffset);
    if (NameOffset + nameLength + (isLevel1 ? Level1TailLength : Level0TailLength) > length) {
        return std::nullopt;
    }
    const std::optional<std::string> header = file.Read(offset, length);
    if (!header) {
        return std::nullopt;
    }
    TParts parts{{},
                 WithSlashes(UpToNul(std::string_view(*header).substr(NameOffset, nameLength)))};
    const std::size_t slash = parts.Name.rfind('/');
    if (slash != std::string::npos) {
        parts.Folder = parts.Name.substr(0, slash + 1);
        parts.Name.erase(0, slash + 1);
    }
    const std::uint64_t next = offset + length + Le32(*header, StoredSizeOffset);
    // Level 1 counts its extended headers in the stored size.
    if (isLevel1 && !ReadExtendedHeaders(file, offset + length - ExtendedSizeLength, next, parts)) {
        return std::nullopt;
    }
    const std::uint8_t system =
        isLevel1 ? Le8(*header, NameOffset + nameLength + Level1OsAfterName) : 0;
    const std::uint32_t dos = Le32(*header, TimeOffset);
    const TDosTime time{static_cast<std::uint16_t>(dos >> 16),
                        static_cast<std::uint16_t>(dos & 0xFFFF)};
    return HeaderOf(*header, parts, system, TimeOfDos(time), next);
}

std::optional<THeader> ReadLongHeader(const TFileWindow& file, std::uint64_t offset,
                                      std::string_view common) {
    const std::uint16_t length = Le16(common, 0);
    if (length < Level2MinimumLength) {
        return std::nullopt;
    }
    const std::optional<std::string> header = file.Read(offset, length);
    if (!header) {
        return std::nullopt;
    }
    TParts parts;
    if (!ReadExtendedHeaders(file, offset + Level2FirstExtendedOffset, offset + length, parts)) {
        return std::nullopt;
    }
    return HeaderOf(*header, parts, Le8(*header, Level2OsOffset), Le32(*header, TimeOffset),
                    offset + length + Le32(*header, StoredSizeOffset));
}

std::optional<THeader> ReadHeader(const TFileWindow& file, std::uint64_t offset,
                                  std::string_view common) {
    switch (Le8(common, LevelOffset)) {
    case 0:
        return ReadShortHeader(file, offset, common, false);
    case 1:
        return ReadShortHeader(file, offset, common, true);
    case 2:
        return ReadLongHeader(file, offset, common);
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<std::vector<TLzhMember>> ReadLzhMembers(const std::string& path, std::string& error) {
    const TFileWindow file(path);
    if (!file.IsOpen()) {
        error = "cannot be read";
        return std::nullopt;
    }
    std::vector<TLzhMember> members;
    std::uint64_t offset = 0;
    while (offset < file.Size()) {
        const std::optional<std::string> first = file.Read(offset, 1);
        if (first && Le8(*first, 0) == 0) {
            break;
        }
        const std::optional<std::string> common = file.Read(offset, CommonLength);
        std::optional<THeader> header = common ? ReadHeader(file, offset, *common) : std::nullopt;
        if (!header || header->Next > file.Size()) {
            error = "not an LZH archive, or a damaged one";
            return std::nullopt;
        }
        members.push_back(std::move(header->Member));
        offset = header->Next;
    }
    return members;
}

bool LhasaMatches(std::string_view pattern, std::string_view name) {
    if (pattern.empty()) {
        return name.empty();
    }
    if (pattern.front() == '*') {
        for (std::size_t skip = 0; skip <= name.size(); ++skip) {
            if (LhasaMatches(pattern.substr(1), name.substr(skip))) {
                return true;
            }
        }
        return false;
    }
    return !name.empty() && (pattern.front() == '?' || pattern.front() == name.front()) &&
           LhasaMatches(pattern.substr(1), name.substr(1));
}

} // namespace kestra
