#pragma once

// The driver of ARJ: archives of kind ARJ. One program both packs and unpacks.

#include "drivers/compressionobject.h"

namespace kestra {

class TArjObject : public TCompressionObject {
public:
    static constexpr const char* Section = "ARJ";

    explicit TArjObject(TDriverHost& host);
};

} // namespace kestra
