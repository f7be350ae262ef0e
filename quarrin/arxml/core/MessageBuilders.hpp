#pragma once
// Message builders: one function per message key of the catalog "QDK:autosar", named after the
// key. Each fills the identifier with the catalog, its key and its arguments in parameter order;
// the raising code then calls Utils::pushMsg(type, id) and goes on. Where a message carries the
// read position, it is the file name and line, last (xmlReaderSameUuidForDifferentElements: third
// and fourth). Keys, texts, positions and builders come from the one list in Messages.def.
#include <string>

#include "bx/BaseMsgID.hpp"

namespace qdk {
namespace autosar {

using resource_core::BaseMsgID;
using U16 = const std::u16string&;
using Str = const std::string&;
using Num = long long;

#define QZ_MESSAGE(key, position, text)
#define QZ_BUILDER(key, parameters, arguments) BaseMsgID key parameters;
#include "arxml/core/Messages.def"
#undef QZ_BUILDER
#undef QZ_MESSAGE

} // namespace autosar
} // namespace qdk
