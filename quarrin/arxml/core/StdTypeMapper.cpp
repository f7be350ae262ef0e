#include "quarrin/arxml/StdTypeMapper.hpp"

#include "Krel/Log.hpp"
#include "Krel/Object.hpp"


namespace mmArplatform {

Krel::ClassObject StdTypeMapper::getInternalType(Krel::Model, const std::string& autosarTypeName) {
    static const char* const kTypes[][2] = {
        {"UInt8", "uint8"},   {"SInt8", "int8"},   {"UInt16", "uint16"}, {"SInt16", "int16"}, {"UInt32", "uint32"},
        {"SInt32", "int32"},  {"Float", "single"}, {"Double", "double"}, {"Boolean", "bool"}, {"Char8", "char"},
    };
    // A platform type names the host type "VRN.NumericTypes." + row[1]; no model object stands for
    // it, so the answer is null for these names too.
    for (const auto& row : kTypes)
        if (autosarTypeName == row[0]) return Krel::ClassObject();
    krelLogDebug("Failed to map external AUTOSAR type %s to an internal type", autosarTypeName.c_str());
    return Krel::ClassObject();
}

std::string StdTypeMapper::getExternalTypeName(const Velmora::metamodel::foundation::ImmutableType&) {
    return std::string();
}

} // namespace mmArplatform
