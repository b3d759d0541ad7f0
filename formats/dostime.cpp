/*
 * Converts between time_t and the packed DOS fields by way of the local time zone. Years outside
 * the DOS range are clamped on the way in, and an odd second is rounded down.
 */
#include "formats/dostime.h"

#include <algorithm>

namespace kestra {

namespace {

constexpr int FirstYear = 1980;
constexpr int LastYear = FirstYear + 127;

} // namespace

TDosTime DosTimeOf(std::time_t time) {
    std::tm local{};
    // The zero result orders below even the clamped minimum, whose date is 33.
    if (::localtime_r(&time, &local) == nullptr) {
        return {};
    }
    const int year = local.tm_year + 1900;
    if (year < FirstYear) {
        return {(1 << 5) | 1, 0};
    }
    if (year > LastYear) {
        return {static_cast<std::uint16_t>((127 << 9) | (12 << 5) | 31),
                static_cast<std::uint16_t>((23 << 11) | (59 << 5) | 29)};
    }
    // 15 March 2024, 13:45:31 gives date 44, 3, 15 (0x586F) and time 13, 45, 15 (0x6DAF).
    return {static_cast<std::uint16_t>(((year - FirstYear) << 9) | ((local.tm_mon + 1) << 5) |
                                       local.tm_mday),
            static_cast<std::uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) |
                                       (local.tm_sec / 2))};
}

std::uint32_t DosOrder(std::time_t time) {
    const TDosTime dos = DosTimeOf(time);
    return (std::uint32_t{dos.Date} << 16) | dos.Time;
}

std::time_t TimeOfDos(TDosTime dos) {
    std::tm local{};
    local.tm_year = FirstYear + (dos.Date >> 9) - 1900;
    local.tm_mon = std::max((dos.Date >> 5) & 0x0F, 1) - 1;
    local.tm_mday = std::max(dos.Date & 0x1F, 1);
    local.tm_hour = dos.Time >> 11;
    local.tm_min = (dos.Time >> 5) & 0x3F;
    local.tm_sec = (dos.Time & 0x1F) * 2;
    // Lets mktime work out whether daylight saving time applies, which the DOS fields do not
    // record.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

} // namespace kestra
