#include "formats/zooreader.h"

#include "formats/bytes.h"
#include "formats/dostime.h"
#include "formats/headerwindow.h"
#include "formats/zoolayout.h"

#include <optional>

namespace kestra {

using namespace ZooLayout;

namespace {

struct TChainLink {
    TZooEntry Entry;
    std::uint64_t Next = 0;
};

bool Inside(const THeaderWindow& window, std::uint64_t position, std::uint64_t length) {
    return position <= window.Size() && length <= window.Size() - position;
}

// The name ZOO 2 keeps beside the DOS name: the folder and the long name,
// joined as unar lists and matches them. The DOS name, which entry holds as
// its name so far, stands in for a missing long name, and for a variable
// part too short or cut off to hold one.
std::string EntryName(THeaderWindow& window, const TZooEntry& entry) {
    if (entry.Length < LongEntryLength + LongNameOffset) {
        return entry.Name;
    }
    const std::uint64_t variableLength = entry.Length - LongEntryLength;
    const auto variable = window.Bytes(entry.Position + LongEntryLength, variableLength);
    if (!variable) {
        return entry.Name;
    }
    const std::size_t nameLength = Le8(*variable, LongNameLengthOffset);
    const std::size_t folderLength = Le8(*variable, FolderLengthOffset);
    if (LongNameOffset + nameLength + folderLength > variableLength) {
        return entry.Name;
    }
    const std::string_view longName = UpToNul(variable->subspan(LongNameOffset, nameLength));
    std::string path(UpToNul(variable->subspan(LongNameOffset + nameLength, folderLength)));
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    return path += longName.empty() ? std::string_view(entry.Name) : longName;
}

// The fields of a directory entry's fixed part, its DOS name for its name.
TChainLink LinkOf(TBytes fixed, std::uint32_t position) {
    TChainLink link;
    TZooEntry& entry = link.Entry;
    link.Next = Le32(fixed, NextOffset);
    entry.Name = UpToNul(fixed.subspan(DosNameOffset, DosNameLength - 1));
    entry.Position = position;
    entry.Length = ShortEntryLength;
    entry.DataPosition = Le32(fixed, DataOffset);
    entry.StoredSize = Le32(fixed, StoredSizeOffset);
    entry.OriginalSize = Le32(fixed, OriginalSizeOffset);
    entry.ModificationTime = TimeOfDos({Le16(fixed, DateOffset), Le16(fixed, TimeOffset)});
    entry.CommentPosition = Le32(fixed, CommentOffset);
    entry.CommentLength = Le16(fixed, CommentLengthOffset);
    entry.IsDeleted = Le8(fixed, DeletedOffset) != 0;
    return link;
}

// Why the walk cannot go on past entry; none when it can.
std::optional<std::string> LinkProblem(const THeaderWindow& window, const TChainLink& link,
                                       bool isCutOff) {
    const TZooEntry& entry = link.Entry;
    if (isCutOff || !Inside(window, entry.Position, entry.Length)) {
        return "a directory entry runs past the end";
    }
    if (!Inside(window, entry.DataPosition, entry.StoredSize) ||
        (entry.CommentPosition != 0 &&
         !Inside(window, entry.CommentPosition, entry.CommentLength))) {
        return "a member lies outside the archive";
    }
    // Zoo writes the chain forwards, each entry before its data; a chain
    // that turns back would loop, and entries that overlap could make more
    // names than the file holds.
    if (link.Next < std::uint64_t{entry.Position} + entry.Length || link.Next > PositionLimit) {
        return "the directory chain turns back";
    }
    return std::nullopt;
}

// Reads the chain from position into archive, up to its end or damage.
void ReadChain(THeaderWindow& window, std::uint64_t position, TZooArchive& archive) {
    for (;;) {
        const auto fixed = window.Bytes(position, ShortEntryLength);
        if (!fixed || Le32(*fixed, TagOffset) != Tag) {
            archive.Result = {TReadCode::Damaged, "a directory entry is damaged or missing"};
            return;
        }
        if (Le32(*fixed, NextOffset) == 0 || Le32(*fixed, DataOffset) == 0) {
            return;
        }
        // Everything is taken from the fixed part before the next read,
        // which may move the window it lies in.
        const bool isLong = Le8(*fixed, TypeOffset) == LongEntryType;
        TChainLink link = LinkOf(*fixed, static_cast<std::uint32_t>(position));
        const auto longFixed = isLong ? window.Bytes(position, LongEntryLength) : std::nullopt;
        if (longFixed) {
            link.Entry.Length = LongEntryLength + Le16(*longFixed, VariableLengthOffset);
        }
        link.Entry.Name = EntryName(window, link.Entry);
        const std::optional<std::string> problem = LinkProblem(window, link, isLong && !longFixed);
        archive.Entries.push_back(std::move(link.Entry));
        if (problem) {
            archive.Result = {TReadCode::Damaged, *problem};
            return;
        }
        position = link.Next;
    }
}

} // namespace

TZooArchive ReadZooArchive(const TArchiveFile& file) {
    THeaderWindow window(file);
    TZooArchive archive;
    const auto header = window.Bytes(0, OldHeaderLength);
    if (!header || Le32(*header, HeaderTagOffset) != Tag) {
        archive.Result = {TReadCode::NotThisFormat, "not a ZOO archive"};
        return archive;
    }
    const std::uint32_t first = Le32(*header, FirstEntryOffset);
    if (first != OldHeaderLength) {
        const auto longHeader = window.Bytes(0, HeaderLength);
        if (!longHeader) {
            archive.Result = {TReadCode::Damaged, "the archive's header is cut off"};
            return archive;
        }
        archive.CommentPosition = Le32(*longHeader, ArchiveCommentOffset);
        archive.CommentLength = Le16(*longHeader, ArchiveCommentLengthOffset);
        archive.VersionData = Le8(*longHeader, VersionDataOffset);
    }
    ReadChain(window, first, archive);
    return archive;
}

TZooArchive ReadZooArchive(std::string_view bytes) {
    return ReadZooArchive(*TArchiveFile::InMemory(AsBytes(bytes)));
}

bool ReadZooDirectory(const TArchiveFile& file, TArchiveMembers& members) {
    const TZooArchive archive = ReadZooArchive(file);
    for (const TZooEntry& entry : archive.Entries) {
        if (!entry.IsDeleted) {
            AppendMember(members, entry.Name, entry.Name, entry.OriginalSize);
        }
    }
    return archive.Result.Code != TReadCode::NotThisFormat;
}

} // namespace kestra
