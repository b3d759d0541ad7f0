#include "drivers/uueobject.h"

namespace kestra {

TUueObject::TUueObject(TDriverHost& host) : TCompressionObject(host) {
    CompName = ReadSetting(Section, "CompName", "uudecode", ProgramNameLength + 1);
    UncompName = ReadSetting(Section, "UncompName", "uuencode", ProgramNameLength + 1);
}

} // namespace kestra
