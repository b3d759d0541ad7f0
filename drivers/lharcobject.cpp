#include "drivers/lharcobject.h"

namespace kestra {

TLhArcObject::TLhArcObject(TDriverHost& host) : TCompressionObject(host) {
    CompName = ReadSetting(Section, "CompName", "lha_e", ProgramNameLength + 1);
    UncompName = ReadSetting(Section, "UncompName", "lha_e", ProgramNameLength + 1);
}

} // namespace kestra
