#pragma once
// What the value family does differently in each schema, as rows each reader gives: the elements
// that hold values, the value kinds with their rules, and how a value is named. The AUTOSAR 4.0
// rows are in values/ReaderValueSpecs.cpp, the 2.x/3.x rows in reader3/Reader3Values.cpp.
#include <cstddef>

#include "arxml/reader/ReaderCore.hpp"

namespace mmArplatform {
namespace Transforms {

struct ReaderCore::ValueRows {
    // A constant table of rows of any kind, by its address and length.
    template <class Row>
    struct Span {
        const Row* rows;
        std::size_t size;
        template <std::size_t N>
        constexpr Span(const Row (&table)[N]) : rows(table), size(N) {}
        const Row* begin() const { return rows; }
        const Row* end() const { return rows + size; }
    };
    // An element that holds values, with the rules of what it may hold and of its own end.
    struct Holder {
        const Krel::String& tag;
        ScopeTable table;
    };
    // A literal kind: its tag, its rules and the class of its value.
    struct Literal {
        const Krel::String& tag;
        ScopeTable table;
        const Krel::String& className;
    };

    // The rules of a constant specification's content; the holder of its value, reported at the
    // constant's end when it is missing (null: the constant may have none).
    ScopeTable constant;
    const char* requiredHolder;
    Span<Holder> holders;
    // The rules of a holder without a table of its own (its own end is added to them).
    ScopeTable otherHolder;
    // The first literal kind is also that of a tag none names.
    Span<Literal> literals;
    ScopeTable constantReference;
    ScopeTable array;
    ScopeTable record;
    // A value is an identifiable named by its SHORT-NAME (2.x/3.x), whose texts are kept as the
    // identifiable texts of its path, instead of being named by its SHORT-LABEL or a generated name
    // (4.0). The Cells and Slots are then no part of the paths the file writes: one alias leads
    // from a value's path in the file to its path in the model.
    bool namedByShortName;
};

// The rows of the AUTOSAR 4.0 reader and of the 2.x/3.x reader.
extern const ReaderCore::ValueRows kAutosar4ValueRows;
extern const ReaderCore::ValueRows kAutosar3ValueRows;

} // namespace Transforms
} // namespace mmArplatform
