#include "drivers/pkzipobject.h"

namespace kestra {

TPkZipObject::TPkZipObject(TDriverHost& host) : TCompressionObject(host) {
    CompName = ReadSetting(Section, "CompName", "pkzip", ProgramNameLength + 1);
    UncompName = ReadSetting(Section, "UncompName", "pkunzip", ProgramNameLength + 1);
    FixName = ReadSetting(Section, "FixName", "pkzipfix", ProgramNameLength + 1);
    SelfExtractName = ReadSetting(Section, "SelfExtractName", "zip2exe", ProgramNameLength + 1);
}

} // namespace kestra
