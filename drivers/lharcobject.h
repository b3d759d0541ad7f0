#pragma once

// The driver of LHArc: archives of kind LZH. One program both packs and unpacks.

#include "drivers/compressionobject.h"

namespace kestra {

class TLhArcObject : public TCompressionObject {
public:
    static constexpr const char* Section = "LHARC";

    explicit TLhArcObject(TDriverHost& host);
};

} // namespace kestra
