/*
 * Builds ZOO archives in memory and reads comments out of existing ones. A TZooWriter starts with
 * a fresh header, takes members through Keep (copied from the old archive) or Add (new, stored
 * without compression), and Finish closes the chain and hands over the bytes. Keep and Add both
 * end in AppendMember, which works out all positions anew, so members may be left out or reordered
 * freely. The old archive's bytes are only viewed, so they must outlive the calls to Keep. Names
 * given to Add must have passed ZooNameProblem.
 */
#include "tools/zoo/zooarchive.h"

#include "formats/bytes.h"
#include "formats/dostime.h"
#include "formats/zoolayout.h"

#include <array>

namespace kestra {

namespace {

using namespace ZooLayout;

constexpr std::string_view HeaderText("ZOO 2.10 Archive.\x1A", 18);
constexpr std::uint8_t ArchiveMajorVersion = 2;
constexpr std::uint8_t ArchiveMinorVersion = 0;
constexpr std::uint8_t HeaderType = 1;
constexpr std::uint8_t Stored = 0;
constexpr std::uint8_t StoredExtractMajor = 1; // zoo 1.0 extracts stored members
constexpr std::uint8_t UnknownTimeZone = 127;
constexpr std::size_t NameLengthLimit = 254; // its length byte counts the NUL too
constexpr std::uint32_t UnixAttributes = 1u << 22;
// What a few files added to an archive usually take; more only grows the
// buffer once.
constexpr std::size_t ReserveForAdditions = std::size_t{1} << 20;

// The explicit length keeps the final NUL, which a plain literal would lose.
constexpr std::string_view DataLeader("@)#(\0", 5);

// Subtracts instead of adding, since position + length could wrap around; the first test keeps the
// subtraction from going below zero.
bool Within(std::string_view bytes, std::uint64_t position, std::uint64_t length) {
    return position <= bytes.size() && length <= bytes.size() - position;
}

std::string_view WithoutNul(std::string_view comment) {
    return comment.ends_with('\0') ? comment.substr(0, comment.size() - 1) : comment;
}

// The comment bytes as stored.
std::string_view RawComment(std::string_view bytes, std::uint32_t position, std::uint16_t length) {
    // Position 0 is where the archive's header lies, so it serves to say there is no comment. A
    // range that runs past the end gives an empty comment instead of an error.
    return position != 0 && Within(bytes, position, length) ? bytes.substr(position, length)
                                                            : std::string_view();
}

std::string HeaderBytes(std::uint8_t versionData) {
    std::string header(HeaderLength, '\0');
    header.replace(0, HeaderText.size(), HeaderText);
    Put32(header, HeaderTagOffset, Tag);
    Put32(header, FirstEntryOffset, HeaderLength);
    // The offset and its negated copy add up to zero in 32 bits, which lets a reader check the
    // header.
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
    // The last dot divides stem and extension; without one the whole name is the stem. "my
    // report.final.html" becomes "my_repor.htm".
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
    // ".profile" has an empty stem and so far gives ".pro"; the underscore makes it "_.pro".
    return dosName.empty() || dosName.front() == '.' ? "_" + dosName : dosName;
}

// The part of an entry after its fixed fields. Both length bytes count the closing NUL, and a
// missing folder has length 0 and no NUL. Name "a.txt" in folder "docs" gives lengths 6 and 5 and
// 21 bytes in all.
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
    // Three bytes, lowest first: permissions 0644 make 0x4001A4, stored as A4 01 40.
    variable += static_cast<char>(attributes & 0xFF);
    variable += static_cast<char>((attributes >> 8) & 0xFF);
    variable += static_cast<char>((attributes >> 16) & 0xFF);
    variable += std::string(3, '\0'); // no generations
    return variable;
}

// An entry of type 2 with its fields for positions still 0.
std::string LongEntry(std::string_view variable) {
    // With an empty variable part and its next position left at 0, this is also the entry that
    // ends the chain in Finish.
    std::string entry(LongEntryLength, '\0');
    Put32(entry, 0, Tag);
    entry[TypeOffset] = static_cast<char>(LongEntryType);
    Put16(entry, VariableLengthOffset, static_cast<std::uint16_t>(variable.size()));
    entry[TimeZoneOffset] = static_cast<char>(UnknownTimeZone);
    return entry += variable;
}

} // namespace

// A CRC-16 with the reflected polynomial 0xA001, one table lookup for each byte. crc is the value
// so far, so data can be fed in pieces. The table is built on the first call; its entry 1, for
// instance, works out to 0xC0C1.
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

// Meant for showing the comment; Keep takes RawComment instead, so that a stored closing NUL is
// carried over.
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
    // This also catches a name that ends in a slash, such as "docs/".
    if (longName.empty()) {
        return "a member needs a file name";
    }
    if (name.find('\0') != std::string_view::npos) {
        return "a name cannot hold a NUL";
    }
    // Folder and file name have a length byte each, so they are measured apart, and a whole path
    // may reach 254 + 1 + 254 = 509 bytes.
    if (longName.size() > NameLengthLimit || folder.size() > NameLengthLimit) {
        return "a ZOO archive holds names and folders of at most 254 bytes";
    }
    return std::nullopt;
}

TZooWriter::TZooWriter(const TZooArchive* old, std::string_view oldBytes)
    : OldBytes(oldBytes), Bytes(HeaderBytes(old != nullptr ? old->VersionData : 0)) {
    // Room for all of the old archive at once: grown by doubling, a large
    // archive would be copied and its pages touched anew at every step.
    Bytes.reserve(oldBytes.size() + ReserveForAdditions);
    // Keep copies members alone, so the archive's own comment has to be carried over here.
    if (old != nullptr) {
        ArchiveComment = RawComment(oldBytes, old->CommentPosition, old->CommentLength);
    }
}

// Copies the entry and its data as stored, without unpacking. A comment given replaces the old
// one, an empty one removes it, and none keeps it. entry must belong to the archive whose bytes
// the writer was given, since its positions are used on them.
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
    // A size beyond 32 bits would be cut here, but Bytes then holds all that data too and Finish
    // refuses the archive.
    Put32(entry, OriginalSizeOffset, static_cast<std::uint32_t>(data.size()));
    Put32(entry, StoredSizeOffset, static_cast<std::uint32_t>(data.size()));
    entry[ExtractMajorOffset] = static_cast<char>(StoredExtractMajor);
    const std::string dosName = DosNameOf(longName);
    entry.replace(DosNameOffset, dosName.size(), dosName);
    AppendMember(std::move(entry), data, {});
}

// Appends the entry first to hold its place, then writes it again once the positions are known.
// With Bytes at 100, an entry of 80 bytes, 5 of leader, 10 of data and 3 of comment, the data is
// at 185, the comment at 195 and the next entry at 198. Nothing may be appended between members,
// or that next position would be wrong.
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
    // The CRC covers the entry with its own field as zero, so it comes after all other fields are
    // set. A copied entry shorter than LongEntryLength gets none.
    if (entry.size() >= LongEntryLength) {
        Put16(entry, EntryCrcOffset, 0);
        Put16(entry, EntryCrcOffset, ZooCrc(entry));
    }
    Bytes.replace(position, entry.size(), entry);
}

std::optional<std::string> TZooWriter::Finish() {
    std::string end = LongEntry({});
    // LongEntry leaves the CRC field at zero, as the calculation needs.
    Put16(end, EntryCrcOffset, ZooCrc(end));
    Bytes += end;
    // The archive's comment follows the chain.
    if (!ArchiveComment.empty()) {
        // The position is taken before the comment is appended, so it points at the comment's
        // first byte.
        Put32(Bytes, ArchiveCommentOffset, static_cast<std::uint32_t>(Bytes.size()));
        Put16(Bytes, ArchiveCommentLengthOffset, static_cast<std::uint16_t>(ArchiveComment.size()));
        Bytes += ArchiveComment;
    }
    // Positions were narrowed to 32 bits along the way without a test; this one check of the final
    // size covers them all.
    if (Bytes.size() > PositionLimit) {
        return std::nullopt;
    }
    // The buffer is moved out, so the writer is of no further use after this.
    return std::move(Bytes);
}

} // namespace kestra
