#include "drivers/pakobject.h"

namespace kestra {

TPakObject::TPakObject(TDriverHost& host) : TCompressionObject(host) {
    CompName = ReadSetting(Section, "CompName", "pak", ProgramNameLength + 1);
    UncompName = ReadSetting(Section, "UncompName", "pak", ProgramNameLength + 1);
}

} // namespace kestra
