#pragma once

// The driver of ZOO: archives of kind ZOO. One program both packs and unpacks.

#include "drivers/compressionobject.h"

namespace kestra {

class TZooObject : public TCompressionObject {
public:
    static constexpr const char* Section = "ZOO";

    explicit TZooObject(TDriverHost& host);
};

} // namespace kestra
