#include "drivers/arjobject.h"

namespace kestra {

TArjObject::TArjObject(TDriverHost& host) : TCompressionObject(host) {
    CompName = ReadSetting(Section, "CompName", "arj", ProgramNameLength + 1);
    UncompName = ReadSetting(Section, "UncompName", "arj", ProgramNameLength + 1);
}

} // namespace kestra
