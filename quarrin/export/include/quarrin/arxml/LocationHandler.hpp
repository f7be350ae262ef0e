#pragma once
// LocationHandler: the source of input positions that the read transformers use for the file and
// line of their user messages.
#include "Tamsk/Location.hpp"

namespace Krel {
namespace Serializer {
class Context;
struct Reference;
} // namespace Serializer
} // namespace Krel

namespace mmArplatform {

class LocationHandler {
public:
    virtual ~LocationHandler() = default;
    // The current input position.
    virtual Tamsk::Location getLocation() = 0;

    // The location stored in the Context when it is known, else the current position.
    Tamsk::Location getLocation(const Krel::Serializer::Context& context);
    // A copy of the location stored in the Reference, known or not.
    Tamsk::Location getLocation(const Krel::Serializer::Reference& reference);
    // No file name and line 0.
    static bool isempty(const Tamsk::Location& location);
};

} // namespace mmArplatform
