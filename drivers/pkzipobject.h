#pragma once

// The driver of PKZIP, with PKUNZIP, PKZIPFIX and ZIP2EXE: archives of kind ZIP.

#include "drivers/compressionobject.h"

namespace kestra {

class TPkZipObject : public TCompressionObject {
public:
    static constexpr const char* Section = "PKZIP";

    explicit TPkZipObject(TDriverHost& host);
};

} // namespace kestra
