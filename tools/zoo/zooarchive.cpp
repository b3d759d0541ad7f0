#include "tools/zoo/zooarchive.h"

#include "tools/common/dostime.h"
#include "tools/common/littleendian.h"

#include <algorithm>
#include <array>
#include <limits>

namespace kestra {

namespace {

constexpr std::uint32_t Tag = 0xFDC4A7DC;
constexpr std::string_view HeaderText("ZOO 2.10 Archive.\x1A", 18);
constexpr std::size_t HeaderTextLength = 20;

// Archive header.
constexpr std::size_t HeaderTagOffset = 20;
constexpr std::size_t FirstEntryOffset = 24;
constexpr std::size_t FirstEntryNegatedOffset = 28;
constexpr std::size_t MajorVersionOffset = 32;
constexpr std::size_t MinorVersionOffset = 33;
constexpr std::size_t HeaderTypeOffset = 34;
constexpr std::size_t ArchiveCommentOffset = 35;
constexpr std::size_t ArchiveCommentLengthOffset = 39;
constexpr std::size_t VersionDataOffset = 41;
constexpr std::size_t OldHeaderLength = 34;
constexpr std::size_t HeaderLength = 42;
constexpr std::uint8_t ArchiveMajorVersion = 2;
constexpr std::uint8_t ArchiveMinorVersion = 0;
constexpr std::uint8_t HeaderType = 1;

// Directory entry.
constexpr std::size_t TypeOffset = 4;
constexpr std::size_t MethodOffset = 5;
constexpr std::size_t NextOffset = 6;
constexpr std::size_t DataOffset = 10;
constexpr std::size_t DateOffset = 14;
constexpr std::size_t TimeOffset = 16;
constexpr std::size_t DataCrcOffset = 18;
constexpr std::size_t OriginalSizeOffset = 20;
constexpr std::size_t StoredSizeOffset = 24;
constexpr std::size_t ExtractMajorOffset = 28;
constexpr std::size_t DeletedOffset = 30;
constexpr std::size_t CommentOffset = 32;
constexpr std::size_t CommentLengthOffset = 36;
constexpr std::size_t DosNameOffset = 38;
constexpr std::size_t DosNameLength = 13; // NUL included
constexpr std::size_t VariableLengthOffset = 51;
constexpr std::size_t TimeZoneOffset = 53;
constexpr std::size_t EntryCrcOffset = 54;
constexpr std::size_t ShortEntryLength = 51;
constexpr std::size_t LongEntryLength = 56;
constexpr std::uint8_t LongEntryType = 2;
constexpr std::uint8_t Stored = 0;
constexpr std::uint8_t StoredExtractMajor = 1; // zoo 1.0 extracts stored members
constexpr std::uint8_t UnknownTimeZone = 127;

// Variable part.
constexpr std::size_t LongNameLengthOffset = 0;
constexpr std::size_t FolderLengthOffset = 1;
constexpr std::size_t LongNameOffset = 2;
constexpr std::size_t NameLengthLimit = 254; // its length byte counts the NUL too
constexpr std::uint32_t UnixAttributes = 1u << 22;

constexpr std::string_view DataLeader("@)#(\0", 5);
constexpr std::uint32_t PositionLimit = std::numeric_limits<std::int32_t>::max();

bool Within(std::string_view bytes, std::uint64_t position, std::uint64_t length) {
    return position <= bytes.size() && length <= bytes.size() - position;
}

// The member's name: the folder and the long name of a type 2 entry, else
// the DOS name.
std::string NameOf(std::string_view entry) {
    const std::string_view dosName = UpToNul(entry.substr(DosNameOffset, DosNameLength - 1));
    if (entry.size() < LongEntryLength + LongNameOffset) {
        return std::string(dosName);
    }
    const std::string_view variable = entry.substr(LongEntryLength);
    const std::size_t nameLength = Le8(variable, LongNameLengthOffset);
    const std::size_t folderLength = Le8(variable, FolderLengthOffset);
    if (LongNameOffset + nameLength + folderLength > variable.size()) {
        return std::string(dosName);
    }
    const std::string_view longName = UpToNul(variable.substr(LongNameOffset, nameLength));
    std::string name(UpToNul(variable.substr(LongNameOffset + nameLength, folderLength)));
    if (!name.empty() && !name.ends_with('/')) {
        name += '/';
    }
    return name += longName.empty() ? dosName : longName;
}

struct TChainLink {
    TZooEntry Entry;
    std::uint32_t Next = 0;
    bool EndsChain = false;
};

// The entry at position; none, with error set, when it is damaged.
std::optional<TChainLink> ReadEntry(std::string_view bytes, std::uint32_t position,
                                    std::string& error) {
    if (!Within(bytes, position, ShortEntryLength) || Le32(bytes, position) != Tag) {
        error = "a directory entry is damaged or missing";
        return std::nullopt;
    }
    const std::string_view fixed = bytes.substr(position, ShortEntryLength);
    TChainLink link;
    TZooEntry& entry = link.Entry;
    link.Next = Le32(fixed, NextOffset);
    entry.DataPosition = Le32(fixed, DataOffset);
    if (link.Next == 0 || entry.DataPosition == 0) {
        link.EndsChain = true;
        return link;
    }
    entry.Position = position;
    entry.Length = ShortEntryLength;
    if (static_cast<std::uint8_t>(fixed[TypeOffset]) == LongEntryType) {
        if (!Within(bytes, position, LongEntryLength)) {
            error = "a directory entry runs past the end";
            return std::nullopt;
        }
        entry.Length = LongEntryLength + Le16(bytes, position + VariableLengthOffset);
    }
    entry.StoredSize = Le32(fixed, StoredSizeOffset);
    entry.CommentPosition = Le32(fixed, CommentOffset);
    entry.CommentLength = Le16(fixed, CommentLengthOffset);
    if (!Within(bytes, position, entry.Length) ||
        !Within(bytes, entry.DataPosition, entry.StoredSize) ||
        (entry.CommentPosition != 0 &&
         !Within(bytes, entry.CommentPosition, entry.CommentLength))) {
        error = "a member lies outside the archive";
        return std::nullopt;
    }
    // Zoo writes the chain forward; one that turns back would loop.
    if (link.Next < std::uint64_t{position} + entry.Length || link.Next > PositionLimit) {
        error = "the directory chain turns back";
        return std::nullopt;
    }
    entry.Name = NameOf(bytes.substr(position, entry.Length));
    entry.OriginalSize = Le32(fixed, OriginalSizeOffset);
    entry.ModificationTime = TimeOfDos({Le16(fixed, DateOffset), Le16(fixed, TimeOffset)});
    entry.IsDeleted = fixed[DeletedOffset] != 0;
    return link;
}

std::string_view WithoutNul(std::string_view comment) {
    return comment.ends_with('\0') ? comment.substr(0, comment.size() - 1) : comment;
}

// The comment bytes as stored.
std::string_view RawComment(std::string_view bytes, std::uint32_t position, std::uint16_t length) {
    return position != 0 && Within(bytes, position, length) ? bytes.substr(position, length)
                                                            : std::string_view();
}

std::string HeaderBytes(std::uint8_t versionData) {
    std::string header(HeaderLength, '\0');
    header.replace(0, HeaderText.size(), HeaderText);
    Put32(header, HeaderTagOffset, Tag);
    Put32(header, FirstEntryOffset, HeaderLength);
    Put32(header, FirstEntryNegatedOffset, static_cast<std::uint32_t>(-std::int64_t{HeaderLength}));
    header[MajorVersionOffset] = static_cast<char>(ArchiveMajorVersion);
    header[MinorVersionOffset] = static_cast<char>(ArchiveMinorVersion);
    header[HeaderTypeOffset] = static_cast<char>(HeaderType);
    header[VersionDataOffset] = static_cast<char>(versionData);
    return header;
}

// A DOS name in the 8.3 form for readers that know no long names; the long
// name is the member's true name.
std::string DosNameOf(std::string_view name) {
    constexpr std::string_view unfit = " \"*+,/:;<=>?[\\]|";
    const std::size_t dot = name.rfind('.');
    std::string_view stem = name.substr(0, dot);
    std::string_view extension =
        dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
    std::string dosName(stem.substr(0, 8));
    if (!extension.empty()) {
        dosName += '.';
        dosName += extension.substr(0, 3);
    }
    for (char& c : dosName) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (c != '.' && (byte < 0x21 || byte > 0x7E || unfit.find(c) != std::string_view::npos)) {
            c = '_';
        }
    }
    return dosName.empty() || dosName.front() == '.' ? "_" + dosName : dosName;
}

std::string VariablePart(std::string_view folder, std::string_view longName, unsigned permissions) {
    std::string variable;
    variable += static_cast<char>(longName.size() + 1);
    variable += static_cast<char>(folder.empty() ? 0 : folder.size() + 1);
    variable += longName;
    variable += '\0';
    if (!folder.empty()) {
        variable += folder;
        variable += '\0';
    }
    variable += std::string(2, '\0'); // system id: Unix
    const std::uint32_t attributes = UnixAttributes | (permissions & 0777);
    variable += static_cast<char>(attributes & 0xFF);
    variable += static_cast<char>((attributes >> 8) & 0xFF);
    variable += static_cast<char>((attributes >> 16) & 0xFF);
    variable += std::string(3, '\0'); // no generations
    return variable;
}

// An entry of type 2 with its fields for positions still 0.
std::string LongEntry(std::string_view variable) {
    std::string entry(LongEntryLength, '\0');
    Put32(entry, 0, Tag);
    entry[TypeOffset] = static_cast<char>(LongEntryType);
    Put16(entry, VariableLengthOffset, static_cast<std::uint16_t>(variable.size()));
    entry[TimeZoneOffset] = static_cast<char>(UnknownTimeZone);
    return entry += variable;
}

} // namespace

std::uint16_t ZooCrc(std::string_view bytes, std::uint16_t crc) {
    static const std::array<std::uint16_t, 256> table = [] {
        std::array<std::uint16_t, 256> values{};
        for (unsigned i = 0; i < values.size(); ++i) {
            unsigned value = i;
            for (int bit = 0; bit < 8; ++bit) {
                value = (value & 1) != 0 ? (value >> 1) ^ 0xA001 : value >> 1;
            }
            values[i] = static_cast<std::uint16_t>(value);
        }
        return values;
    }();
    for (const char c : bytes) {
        crc = static_cast<std::uint16_t>((crc >> 8) ^
                                         table[(crc ^ static_cast<unsigned char>(c)) & 0xFF]);
    }
    return crc;
}

std::optional<TZooArchive> ParseZooArchive(std::string_view bytes, std::string& error) {
    if (bytes.size() < OldHeaderLength || Le32(bytes, HeaderTagOffset) != Tag) {
        error = "not a ZOO archive";
        return std::nullopt;
    }
    TZooArchive archive;
    const std::uint32_t first = Le32(bytes, FirstEntryOffset);
    if (first != OldHeaderLength) {
        if (bytes.size() < HeaderLength) {
            error = "the archive's header is cut off";
            return std::nullopt;
        }
        archive.CommentPosition = Le32(bytes, ArchiveCommentOffset);
        archive.CommentLength = Le16(bytes, ArchiveCommentLengthOffset);
        archive.VersionData = static_cast<std::uint8_t>(bytes[VersionDataOffset]);
    }
    std::uint32_t position = first;
    for (;;) {
        std::optional<TChainLink> link = ReadEntry(bytes, position, error);
        if (!link) {
            return std::nullopt;
        }
        if (link->EndsChain) {
            return archive;
        }
        position = link->Next;
        archive.Entries.push_back(std::move(link->Entry));
    }
}

std::string_view CommentOf(std::string_view bytes, const TZooEntry& entry) {
    return WithoutNul(RawComment(bytes, entry.CommentPosition, entry.CommentLength));
}

std::string_view ArchiveCommentOf(std::string_view bytes, const TZooArchive& archive) {
    return WithoutNul(RawComment(bytes, archive.CommentPosition, archive.CommentLength));
}

std::optional<std::string> ZooNameProblem(std::string_view name) {
    const std::size_t slash = name.rfind('/');
    const std::string_view folder = slash == std::string_view::npos ? "" : name.substr(0, slash);
    const std::string_view longName =
        slash == std::string_view::npos ? name : name.substr(slash + 1);
    if (longName.empty()) {
        return "a member needs a file name";
    }
    if (name.find('\0') != std::string_view::npos) {
        return "a name cannot hold a NUL";
    }
    if (longName.size() > NameLengthLimit || folder.size() > NameLengthLimit) {
        return "a ZOO archive holds names and folders of at most 254 bytes";
    }
    return std::nullopt;
}

TZooWriter::TZooWriter(const TZooArchive* old, std::string_view oldBytes)
    : OldBytes(oldBytes), Bytes(HeaderBytes(old != nullptr ? old->VersionData : 0)) {
    if (old != nullptr) {
        ArchiveComment = RawComment(oldBytes, old->CommentPosition, old->CommentLength);
    }
}

void TZooWriter::Keep(const TZooEntry& entry, const std::optional<std::string>& comment) {
    AppendMember(std::string(OldBytes.substr(entry.Position, entry.Length)),
                 OldBytes.substr(entry.DataPosition, entry.StoredSize),
                 comment ? std::string_view(*comment)
                         : RawComment(OldBytes, entry.CommentPosition, entry.CommentLength));
}

void TZooWriter::Add(std::string_view name, std::string_view data, std::time_t modificationTime,
                     unsigned permissions) {
    const std::size_t slash = name.rfind('/');
    const std::string_view folder = slash == std::string_view::npos ? "" : name.substr(0, slash);
    const std::string_view longName =
        slash == std::string_view::npos ? name : name.substr(slash + 1);
    std::string entry = LongEntry(VariablePart(folder, longName, permissions));
    entry[MethodOffset] = static_cast<char>(Stored);
    const TDosTime time = DosTimeOf(modificationTime);
    Put16(entry, DateOffset, time.Date);
    Put16(entry, TimeOffset, time.Time);
    Put16(entry, DataCrcOffset, ZooCrc(data));
    Put32(entry, OriginalSizeOffset, static_cast<std::uint32_t>(data.size()));
    Put32(entry, StoredSizeOffset, static_cast<std::uint32_t>(data.size()));
    entry[ExtractMajorOffset] = static_cast<char>(StoredExtractMajor);
    const std::string dosName = DosNameOf(longName);
    entry.replace(DosNameOffset, dosName.size(), dosName);
    AppendMember(std::move(entry), data, {});
}

void TZooWriter::AppendMember(std::string entry, std::string_view data, std::string_view comment) {
    const std::size_t position = Bytes.size();
    Bytes += entry;
    Bytes += DataLeader;
    const std::size_t dataPosition = Bytes.size();
    Bytes += data;
    const std::size_t commentPosition = comment.empty() ? 0 : Bytes.size();
    Bytes += comment;
    Put32(entry, NextOffset, static_cast<std::uint32_t>(Bytes.size()));
    Put32(entry, DataOffset, static_cast<std::uint32_t>(dataPosition));
    Put32(entry, CommentOffset, static_cast<std::uint32_t>(commentPosition));
    Put16(entry, CommentLengthOffset, static_cast<std::uint16_t>(comment.size()));
    if (entry.size() >= LongEntryLength) {
        Put16(entry, EntryCrcOffset, 0);
        Put16(entry, EntryCrcOffset, ZooCrc(entry));
    }
    Bytes.replace(position, entry.size(), entry);
}

std::optional<std::string> TZooWriter::Finish() {
    std::string end = LongEntry({});
    Put16(end, EntryCrcOffset, ZooCrc(end));
    Bytes += end;
    // The archive's comment follows the chain.
    if (!ArchiveComment.empty()) {
        Put32(Bytes, ArchiveCommentOffset, static_cast<std::uint32_t>(Bytes.size()));
        Put16(Bytes, ArchiveCommentLengthOffset, static_cast<std::uint16_t>(ArchiveComment.size()));
        Bytes += ArchiveComment;
    }
    if (Bytes.size() > PositionLimit) {
        return std::nullopt;
    }
    return std::move(Bytes);
}

} // namespace kestra
