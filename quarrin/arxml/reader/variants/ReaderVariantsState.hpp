#pragma once
// The state of a reader's variants while it reads: the variation point and the formula being read.
// The reader that reads the family derives from it.
#include "Krel/Serializer/Context.hpp"
#include "Krel/Serializer/ContextSequence.hpp"
#include "Krel/String.hpp"

namespace mmArplatform {
namespace Transforms {

struct ReaderVariantsState {
    // The variation point being read: its Contexts, handed on as one block at its end.
    bool inVariationPoint = false;
    Krel::Serializer::ContextSequence variationPointSequence;
    // The tag of the formula being read; empty outside one.
    Krel::String formulaTag;
};

} // namespace Transforms
} // namespace mmArplatform
