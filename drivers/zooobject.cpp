#include "drivers/zooobject.h"

namespace kestra {

TZooObject::TZooObject(TDriverHost& host) : TCompressionObject(host) {
    CompName = ReadSetting(Section, "CompName", "zoo", ProgramNameLength + 1);
    UncompName = ReadSetting(Section, "UncompName", "zoo", ProgramNameLength + 1);
}

} // namespace kestra
