#pragma once
// Host numeric types of the AUTOSAR platform type names.
#include <string>

namespace Krel {
class ClassObject;
class Model;
} // namespace Krel
namespace Velmora {
namespace metamodel {
namespace foundation {
class ImmutableType;
}
} // namespace metamodel
} // namespace Velmora

namespace mmArplatform {

class StdTypeMapper {
public:
    // The host type for a platform type name ("UInt8" -> "VRN.NumericTypes.uint8", ...). No host type
    // exists as a model object, so the result is always a null object; a name outside the platform
    // types is logged at debug level.
    static Krel::ClassObject getInternalType(Krel::Model model, const std::string& autosarTypeName);
    // Always empty.
    static std::string getExternalTypeName(const Velmora::metamodel::foundation::ImmutableType& type);
};

} // namespace mmArplatform
