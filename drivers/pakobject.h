#pragma once

// The driver of PAK: archives of kind PAK. One program both packs and unpacks.

#include "drivers/compressionobject.h"

namespace kestra {

class TPakObject : public TCompressionObject {
public:
    static constexpr const char* Section = "PAK";

    explicit TPakObject(TDriverHost& host);
};

} // namespace kestra
