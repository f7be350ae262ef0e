// Input positions for the file and line of the readers' user messages.
#include "quarrin/arxml/LocationHandler.hpp"

#include "Krel/Serializer/Context.hpp"
#include "Krel/Serializer/Reference.hpp"

namespace mmArplatform {

Tamsk::Location LocationHandler::getLocation(const Krel::Serializer::Context& context) {
    const Tamsk::Location& stored = context.location();
    if (!isempty(stored)) return stored;
    return getLocation();
}

Tamsk::Location LocationHandler::getLocation(const Krel::Serializer::Reference& reference) {
    return reference.location;
}

bool LocationHandler::isempty(const Tamsk::Location& location) {
    return location.getFileName().empty() && location.getLine() == 0;
}

} // namespace mmArplatform
