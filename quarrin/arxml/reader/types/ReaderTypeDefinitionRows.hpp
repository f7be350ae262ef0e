#pragma once
// The rows of units and address methods each reader gives (ReaderCore::TypeDefinitionRows): the
// AUTOSAR 4.0 reader's in types/ReaderTypeDefinitions.cpp, the 2.x/3.x reader's in
// reader3/Reader3Units.cpp.
#include "arxml/reader/ReaderCore.hpp"

namespace mmArplatform {
namespace Transforms {

extern const ReaderCore::TypeDefinitionRows kAutosar4TypeDefinitionRows;
extern const ReaderCore::TypeDefinitionRows kAutosar3TypeDefinitionRows;

} // namespace Transforms
} // namespace mmArplatform
