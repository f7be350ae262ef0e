// One identifier per call, for every builder of Messages.def.
#include "arxml/core/MessageBuilders.hpp"

namespace qdk {
namespace autosar {

namespace {
template <class... A>
BaseMsgID make(const char* key, const A&... args) {
    return BaseMsgID("QDK:autosar", key, BaseMsgID::Arguments{BaseMsgID::Argument(args)...});
}
} // namespace

#define QZ_ARGUMENTS(...) __VA_ARGS__
#define QZ_MESSAGE(key, position, text)
#define QZ_BUILDER(key, parameters, arguments) \
    BaseMsgID key parameters { return make(#key, QZ_ARGUMENTS arguments); }
#include "arxml/core/Messages.def"
#undef QZ_BUILDER
#undef QZ_MESSAGE
#undef QZ_ARGUMENTS

} // namespace autosar
} // namespace qdk
