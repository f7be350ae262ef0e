// The rows of units and address methods in AUTOSAR 2.x/3.x (ReaderCore::TypeDefinitionRows): a UNIT
// has no SUP or SUB, a SW-ADDR-METHOD nothing but its identifiable content. The handlers, and those
// of PHYSICAL-DIMENSION, are the core's (types/ReaderTypeDefinitions.cpp).
#include "arxml/reader3/ArxmlReadTransformerImpl.hpp"

#include "arxml/core/ArxmlTags.hpp"
#include "arxml/reader/ReaderScopeTable.hpp"
#include "arxml/reader/types/ReaderTypeDefinitionRows.hpp"
#include "arxml/reader/types/ReaderTypeNames.hpp"

namespace mmArplatform {
namespace Transforms {

using Impl = ReaderCore;
using namespace names;

namespace {

// The dimension is a reference as in AUTOSAR 4.0: a target that no file read keeps its path.
const Impl::ScopeRow kUnitScope[] = {
    QZ_LEAVE(tags::kDisplayName, postProcessDisplayName),
    QZ_LEAF(tags::kFactorSiToUnit, Attribute, kReal, kRoleConvFactor, true, "postProcessFactor"),
    QZ_LEAF(tags::kOffsetSiToUnit, Attribute, kReal, kRoleConvOffset, true, "postProcessOffset"),
    QZ_LEAF(tags::kPhysicalDimensionRef, Reference, kDimension, kRoleDimension, true,
            "postProcessPhysicalDimensionReference"),
};

} // namespace

const ReaderCore::TypeDefinitionRows kAutosar3TypeDefinitionRows = {kUnitScope, nullptr};

} // namespace Transforms
} // namespace mmArplatform
