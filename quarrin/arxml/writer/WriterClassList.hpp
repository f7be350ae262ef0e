#pragma once
// The classes each writer's family tables list, from the one list of WriterClasses.def: every row
// names a class and its family in each schema, and a schema's table of a family is made of the rows
// that name that family for it, in the order of the list.
#include <type_traits>

#include "Krel/CooperativeVisitor.hpp"
#include "Velmora/metamodel/Metamodel.hpp"
#include "arxml/writer/ArxmlWriteTransformerBase.hpp"

namespace mmArplatform {
namespace Transforms {

enum class WriterFamily { None, Autosar, Port, Interface, Composition, Type, Bhv, IRef, Const };

namespace writerclasses {

template <WriterFamily InRelease314, WriterFamily InAutosar4, class C>
struct Row {
    using Class = C;
    static constexpr WriterFamily familyIn(WriterSchema schema) {
        return schema == WriterSchema::Release314 ? InRelease314 : InAutosar4;
    }
};

template <class List, class Row>
struct Append;
template <class... Listed, class Row>
struct Append<Krel::CooperativeVisitor::TypeList<Listed...>, Row> {
    using type = Krel::CooperativeVisitor::TypeList<Listed..., typename Row::Class>;
};

template <WriterSchema S, WriterFamily F, class List, class... Rows>
struct Select {
    using type = List;
};
template <WriterSchema S, WriterFamily F, class List, class First, class... Rest>
struct Select<S, F, List, First, Rest...> {
    using Next = typename std::conditional<First::familyIn(S) == F, typename Append<List, First>::type, List>::type;
    using type = typename Select<S, F, Next, Rest...>::type;
};

template <WriterSchema S, WriterFamily F, class... Rows>
using SelectRows = typename Select<S, F, Krel::CooperativeVisitor::TypeList<>, Rows...>::type;

template <WriterSchema S, WriterFamily F>
struct ClassesOf {
#define QZ_WRITER_CLASS(cls, inRelease314, inAutosar4) \
    , Row<WriterFamily::inRelease314, WriterFamily::inAutosar4, Velmora::metamodel::cls>
    using type = SelectRows<S, F
#include "arxml/writer/WriterClasses.def"
                            >;
#undef QZ_WRITER_CLASS
};

} // namespace writerclasses

// The TypeList of the classes the schema's writer lists in the family's table.
template <WriterSchema S, WriterFamily F>
using WriterClassesOf = typename writerclasses::ClassesOf<S, F>::type;

namespace writerclasses {
// The table of writer class W for family tag Tag over the classes schema S lists for family F.
template <class W, class Tag, WriterSchema S, WriterFamily F>
const ArxmlWriteTransformerBase::DispatchTable* tableOf() {
    return Krel::CooperativeVisitor::internal::StaticDispatchTableGenerator<ArxmlWriteTransformerBase::Signature, W,
                                                                            Tag, WriterClassesOf<S, F>>::table();
}
} // namespace writerclasses

template <class W, WriterSchema S>
void ArxmlWriteTransformerBase::setFamilyTables() {
    using writerclasses::tableOf;
    fAutosarTable = tableOf<W, WriteAutosarInvoker, S, WriterFamily::Autosar>();
    fPortTable = tableOf<W, WriteAutosarPortInvoker, S, WriterFamily::Port>();
    fInterfaceTable = tableOf<W, WriteAutosarInterfaceInvoker, S, WriterFamily::Interface>();
    fCompositionTable = tableOf<W, WriteAutosarCompositionInvoker, S, WriterFamily::Composition>();
    fTypeTable = tableOf<W, WriteAutosarTypeInvoker, S, WriterFamily::Type>();
    fBhvTable = tableOf<W, WriteAutosarBhvInvoker, S, WriterFamily::Bhv>();
    fIRefTable = tableOf<W, WriteAutosarIRefInvoker, S, WriterFamily::IRef>();
    fConstTable = tableOf<W, WriteAutosarConstInvoker, S, WriterFamily::Const>();
}

} // namespace Transforms
} // namespace mmArplatform
