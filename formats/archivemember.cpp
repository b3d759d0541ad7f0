/*
 * Packs the names of a member list end to end into one byte buffer and rebuilds a member on
 * request from its record. Records hold offsets, not pointers, so they survive the buffer's
 * reallocation, while views handed out earlier may not.
 */
#include "formats/archivemember.h"

#include <functional>

namespace kestra {

// Whether text lies in Bytes, and so would move when Bytes grows.
bool TArchiveMembers::Views(std::string_view text) const {
    // std::less_equal gives unrelated pointers a total order, which the built-in <= does not
    // promise.
    const std::less_equal<const char*> notAfter;
    return !text.empty() && notAfter(Bytes.data(), text.data()) &&
           notAfter(text.data(), Bytes.data() + Bytes.size());
}

void TArchiveMembers::push_back(const TArchiveMember& member) {
    if (Views(member.Name) || Views(member.ShownName)) {
        // The copies lie outside Bytes, so the nested call goes straight to appending.
        const std::string name(member.Name), shown(member.ShownName);
        push_back({name, shown, member.Size});
        return;
    }
    TRecord record;
    record.Size = member.Size;
    record.Start = Bytes.size();
    record.NameLength = static_cast<std::uint32_t>(member.Name.size());
    Bytes += member.Name;
    // With 10 bytes held, a 3-byte name starts at 10 and a differing shown name at 13.
    if (member.ShownName != member.Name) {
        record.ShownLength = static_cast<std::uint32_t>(member.ShownName.size());
        Bytes += member.ShownName;
    }
    Records.push_back(record);
}

TArchiveMember TArchiveMembers::operator[](std::size_t index) const {
    const TRecord& record = Records[index];
    const std::string_view name(Bytes.data() + record.Start, record.NameLength);
    const std::string_view shown =
        record.ShownLength == ShownIsName
            ? name
            : std::string_view(Bytes.data() + record.Start + record.NameLength, record.ShownLength);
    return {name, shown, record.Size};
}

void TArchiveMembers::clear() {
    Bytes.clear();
    Records.clear();
}

void TArchiveMembers::ShrinkToFit() {
    Bytes.shrink_to_fit();
    Records.shrink_to_fit();
}

} // namespace kestra
