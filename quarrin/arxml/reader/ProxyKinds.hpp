#pragma once
// The kinds of the proxy references the readers make: a proxy reference names work that waits until
// every file is read, and its kind, the reference's type name, tells the proxy hook which. A kind has
// no "." and so names no class.
#include "Krel/String.hpp"

namespace mmArplatform {
namespace Transforms {
namespace proxykinds {

// A port whose class follows from its interface's kind (both readers).
inline const Krel::String kPortPrototypeProxy = u"PortPrototypeProxy";
// The 2.x/3.x reader's data types, made from the compu method and the base type they refer to.
inline const Krel::String kCompuMethodProxy = u"CompuMethodProxy";
inline const Krel::String kBaseTypeProxy = u"BaseTypeProxy";
// An object (an internal behaviour, an instance mapping) that moves under the object its path names.
inline const Krel::String kReparentProxy = u"ReparentProxy";

} // namespace proxykinds
} // namespace Transforms
} // namespace mmArplatform
