#pragma once

// The driver of UUENCODE and UUDECODE. Its slots are turned about:
// "compressing" decodes and "uncompressing" encodes, so CompName holds the
// decoder and UncompName the encoder.

#include "drivers/compressionobject.h"

namespace kestra {

class TUueObject : public TCompressionObject {
public:
    static constexpr const char* Section = "UUE";

    explicit TUueObject(TDriverHost& host);
};

} // namespace kestra
