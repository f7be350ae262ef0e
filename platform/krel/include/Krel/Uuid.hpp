#pragma once
// Derived UUIDs: the same text for the same object and seed, within a run and, for an unchanged model,
// across runs. Key: the object's containment path from its model's top object ("<role>[<index>]"
// steps joined by "/"; an object outside that tree starts with "#<identity>" of its root) + "#" +
// seed; MD5 of its UTF-8 bytes, version nibble 3, RFC 4122 variant, lower-case 8-4-4-4-12.
#include "Krel/Object.hpp"

namespace Krel {
String getUuid(const ClassObject& object, const String& seed);
String getUuid(const ImmutableClassObject& object, const String& seed);
// The key the UUID is derived from (for tests and diagnostics).
std::string getUuidKey(const ImmutableClassObject& object, const String& seed);
} // namespace Krel
