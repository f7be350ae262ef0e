// The comparison script classes: "ElementMatcher" pairs the elements of two models, "Comparator"
// lists their differences in five sequences, "Modification" and "ModificationSequence" carry them.
// Modification and sequence script objects are bound to the shared data records of their handles.
#include "ClassInfos.hpp"

namespace Velmora {
namespace metamodel {
namespace arplatform {
namespace sx {

using mmArplatform::matcher::Comparator;
using mmArplatform::matcher::ElementMatcher;
using mmArplatform::matcher::Modification;
using mmArplatform::matcher::ModificationSequence;
using Kind = MemberRow::Kind;

// Expands to adjacent string literals that join into one name, so QZ_SCRIPT_PACKAGE has to be a
// literal itself. The rows use it as a result and input type, and registration uses it as the
// class name, which keeps the three equal.
#define QZ_SEQUENCE QZ_SCRIPT_PACKAGE ".ModificationSequence"
// Builds a row for a method without inputs and with an empty help text. `&cls::name` must name one
// member, so an overloaded method needs its own written row.
#define QZ_GETTER(cls, name, result) {Kind::Method, #name, "", result, {}, &member<&cls::name>}

const MemberRow ElementMatcherKVXClassInfo::kMembers[] = {
    {Kind::Constructor, nullptr, "", nullptr, {}, &constructor<ElementMatcher>},
    {Kind::Constructor, nullptr, "", nullptr, {"Krel.Model", "Krel.Model"},
     &constructor<ElementMatcher, Krel::Model, Krel::Model>},
    {Kind::Method, "get", "", "Krel.ClassObject", {"Krel.ClassObject"}, &member<&ElementMatcher::get>},
    {Kind::Method, "set", "", "void", {"Krel.ClassObject", "Krel.ClassObject"}, &member<&ElementMatcher::set>},
    {Kind::Method, "getFirst", "", "Krel.ClassObject", {"Krel.ClassObject"}, &member<&ElementMatcher::getFirst>},
    QZ_GETTER(ElementMatcher, getUnmatched, "Krel.SequenceOfClassObject"),
    QZ_GETTER(ElementMatcher, match, "void"),
};

namespace {

// The Comparator constructor takes the matcher as its third input. The invoker refuses an empty
// array there before the constructor runs.
const MemberRow kComparatorMembers[] = {
    {Kind::Constructor, nullptr, "", nullptr,
     {"Krel.Object", "Krel.Object", QZ_SCRIPT_PACKAGE ".ElementMatcher"},
     &constructor<Comparator, Krel::Object, Krel::Object, ElementMatcher>},
    QZ_GETTER(Comparator, compare, "void"),
    QZ_GETTER(Comparator, getModifications, QZ_SEQUENCE),
    QZ_GETTER(Comparator, getAdditions, QZ_SEQUENCE),
    QZ_GETTER(Comparator, getRefModifications, QZ_SEQUENCE),
    QZ_GETTER(Comparator, getRefDeletions, QZ_SEQUENCE),
    QZ_GETTER(Comparator, getRefAdditions, QZ_SEQUENCE),
};

const MemberRow kModificationMembers[] = {
    {Kind::Constructor, nullptr, "", nullptr, {}, &handleConstructor<Modification>},
    QZ_GETTER(Modification, getParent, "Krel.Object"),
    QZ_GETTER(Modification, getParentProperty, "Krel.ImmutableProperty"),
    QZ_GETTER(Modification, getFirst, "Krel.Object"),
    QZ_GETTER(Modification, getSecond, "Krel.Object"),
};

// `at` goes through the class info's static function because scripts count from 1, while `size`
// and `append` bind straight to the handle.
const MemberRow kModificationSequenceMembers[] = {
    {Kind::Constructor, nullptr, "", nullptr, {}, &handleConstructor<ModificationSequence>},
    // No self type: the sequence is the first argument.
    {Kind::Method, "at", "", QZ_SCRIPT_PACKAGE ".Modification", {QZ_SEQUENCE, "uint64 scalar"},
     &member<&ModificationSequenceKVXClassInfo::at>, dalv::factory::kFirstArgumentIsSelf},
    QZ_GETTER(ModificationSequence, size, "uint64 scalar"),
    {Kind::Method, "append", "", "void", {QZ_SCRIPT_PACKAGE ".Modification"}, &member<&ModificationSequence::append>},
};

// Where "Index out of bounds" says it was raised.
constexpr const char* kAtSource = "mapping/matcher_dalv";
// A fixed number handed to the assertion. It does not follow `at` when the code moves.
constexpr int kAtLine = 113;

} // namespace

// Turns the script's index, which starts at 1, into the handle's, which starts at 0. With two
// entries, 1 and 2 reach 0 and 1, while 0 and 3 raise the assertion.
const Modification& ModificationSequenceKVXClassInfo::at(ModificationSequence* sequence, unsigned long index) {
    // Zero needs its own test: it passes the size comparison, and `index - 1` would then wrap to
    // the largest unsigned value.
    if (index == 0 || sequence->size() < index)
        Krel::assertionFailed(kAtSource, kAtLine, __PRETTY_FUNCTION__, "Index out of bounds");
    // The cast lets only a const `at` be chosen, so this read cannot pick a mutating overload.
    return static_cast<const ModificationSequence*>(sequence)->at(index - 1);
}

void ElementMatcherKVXClassInfo::destroy(void* native) { delete static_cast<ElementMatcher*>(native); }

void ComparatorKVXClassInfo::registerMembers(dalv::ClassBuilder& builder) {
    registerRows(builder, QZ_SCRIPT_PACKAGE ".Comparator", kComparatorMembers);
}
void ComparatorKVXClassInfo::destroyInstance(void* native) {
    // The registry entry goes first, and the delete happens only if `remove` reported true.
    // Otherwise the object is left alone.
    if (BindingRegistry::remove(native) && native) delete static_cast<Comparator*>(native);
}

void ModificationKVXClassInfo::registerMembers(dalv::ClassBuilder& builder) {
    registerRows(builder, QZ_SCRIPT_PACKAGE ".Modification", kModificationMembers);
}
void ModificationKVXClassInfo::destroyInstance(void* native) { releaseRecord<Modification>(native); }

void ModificationSequenceKVXClassInfo::registerMembers(dalv::ClassBuilder& builder) {
    registerRows(builder, QZ_SEQUENCE, kModificationSequenceMembers);
}
// Gives up the script object's share of the record instead of deleting it. A comparator's list can
// still hold the same record, whose counter then drops from 2 to 1.
void ModificationSequenceKVXClassInfo::destroyInstance(void* native) { releaseRecord<ModificationSequence>(native); }

// Comparator, Modification and ModificationSequence get one common help text, and
// MemberTableTests.cpp expects that same text for the three.
void initMatcherHandWrapper(dalv::KVXPackage* package) {
    addClassInfo<ElementMatcherKVXClassInfo>(package);
    addClassInfo<ComparatorKVXClassInfo>(package, "Comparator", kModificationHelp);
    addClassInfo<ModificationKVXClassInfo>(package, "Modification", kModificationHelp);
    addClassInfo<ModificationSequenceKVXClassInfo>(package, "ModificationSequence", kModificationHelp);
}

} // namespace sx
} // namespace arplatform
} // namespace metamodel
} // namespace Velmora
