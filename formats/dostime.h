#pragma once

// MS-DOS dates and times, as ZOO, ARC and LZH headers keep them: local time
// in two-second steps from 1980 to 2107.
//
//   date: bits 15-9 year - 1980, 8-5 month, 4-0 day
//   time: bits 15-11 hour, 10-5 minute, 4-0 second / 2

#include <cstdint>
#include <ctime>

namespace kestra {

struct TDosTime {
    std::uint16_t Date = 0;
    std::uint16_t Time = 0;
};

// The DOS date and time of time, held to the range DOS dates can hold.
TDosTime DosTimeOf(std::time_t time);

// time as DOS keeps it, as one number that orders as the times do: what
// "newer" means between a file and the member a DOS archive made of it.
std::uint32_t DosOrder(std::time_t time);

// The time a DOS date and time stands for in the local time zone; a month
// or day of 0 counts as the first.
std::time_t TimeOfDos(TDosTime dos);

} // namespace kestra
