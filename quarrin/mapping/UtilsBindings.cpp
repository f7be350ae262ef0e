// The package functions TypeIsSigned, TypeWordLength and getRealStringCompact, and the script class
// "Velmora.metamodel.arplatform.ModelFinder", whose members are all static but its constructor.
#include "ClassInfos.hpp"
#include "quarrin/arxml/utils/FixedPt.hpp"
#include "quarrin/arxml/utils/ModelFinder.hpp"
#include "quarrin/arxml/utils/String.hpp"

namespace Velmora {
namespace metamodel {
namespace arplatform {
namespace sx {

using mmArplatform::utils::FixedPt;
using mmArplatform::utils::ModelFinder;
using Kind = MemberRow::Kind;

namespace {

// Each row must list as many type names as its native function has parameters: the invoker indexes
// the names by native position, and checkInputs demands exactly the listed count. TypeWordLength
// lists two, so one or three inputs are refused before the function runs.
const MemberRow kFunctions[] = {
    {Kind::Static, "TypeIsSigned", "", "boolean scalar", {"double scalar"}, &member<&FixedPt::isSigned>},
    {Kind::Static, "TypeWordLength", "", "int32 scalar", {"double scalar", "double scalar"},
     &member<&FixedPt::wordLength>},
    {Kind::Static, "getRealStringCompact", "", "DalvFactoryString scalar", {"double scalar"},
     &member<&mmArplatform::utils::String::getRealStringCompact>},
};

// The one token gives both the script name and the native member, so the two cannot drift apart.
// The member must not be overloaded, because its address is passed as an auto template argument.
// The trailing arguments fill the row's six slots, and the attribute word stays 0.
#define QZ_FINDER(name, help, result, ...) {Kind::Static, #name, help, result, {__VA_ARGS__}, &member<&ModelFinder::name>}
// These names are more than documentation: for framework handles the invoker fetches the
// argument's native record under exactly this name.
#define QZ_CLASS_OBJECT "Krel.ClassObject"
#define QZ_OBJECTS "Krel.SequenceOfClassObject"
#define QZ_NAMES "Krel.SequenceOfString"
#define QZ_CLASS "Krel.ImmutableClass"
// Out compares the declared result name with this exact text to decide that a framework result is
// immutable, so another spelling would announce a returned property as a mutable one.
#define QZ_PROPERTY "Krel.ImmutableProperty"
#define QZ_FLAG "boolean scalar"
// textArgument compares against this exact text to read the value with matrix::textOf; a text
// parameter declared under another name goes through extractString instead.
#define QZ_ROW "character row"

} // namespace

// Static rows get no self type, so script inputs map straight to native parameters:
// findObjectByMetaClass takes exactly three, in[0] to in[2]. The constructor row leaves name and
// result null because registration fills them from the class. For a framework result that is a
// single object, the declared result name is used when the record is null: the script then gets a
// new object of that name holding nothing.
const MemberRow ModelFinderKVXClassInfo::kMembers[] = {
    {Kind::Constructor, nullptr, "", nullptr, {}, &constructor<ModelFinder>},
    QZ_FINDER(findObjectByMetaClass, "Find object(s) having the specified meta class", QZ_OBJECTS, QZ_CLASS_OBJECT,
              QZ_CLASS, QZ_FLAG),
    QZ_FINDER(findObjectByMetaClassAndName, "Find object(s) having the specified meta class and name", QZ_OBJECTS,
              QZ_CLASS_OBJECT, QZ_CLASS, QZ_ROW, QZ_FLAG),
    QZ_FINDER(findObjectByName, "Find object(s) having the specified full/partial name", QZ_OBJECTS, QZ_CLASS_OBJECT,
              QZ_NAMES),
    QZ_FINDER(findObjectByNamei,
              "Find object(s) having the specified full/partial name using case-insensitive comparison", QZ_OBJECTS,
              QZ_CLASS_OBJECT, QZ_NAMES),
    QZ_FINDER(findObjectByNameAndMetaClass, "Find object(s) having the specified full/partial name and meta class",
              QZ_OBJECTS, QZ_CLASS_OBJECT, QZ_NAMES, QZ_CLASS),
    QZ_FINDER(findObjectByNameAndMetaClassi,
              "Find object(s) having the specified full/partial name and meta class using case-insensitive comparison",
              QZ_OBJECTS, QZ_CLASS_OBJECT, QZ_NAMES, QZ_CLASS),
    QZ_FINDER(findObjectIndexInSequence, "Find the object index in the sequence", "int32 scalar",
              "Krel.SequenceOfObject", "Krel.Object"),
    QZ_FINDER(findObjectIndexInImmutableSequence, "Find the object index in the immutable sequence", "int32 scalar",
              "Krel.ImmutableSequenceOfObject", "Krel.Object"),
    QZ_FINDER(findImmutableObjectIndexInSequence, "Find the immutable object index in the sequence", "int32 scalar",
              "Krel.SequenceOfImmutableObject", "Krel.ImmutableObject"),
    QZ_FINDER(findImmutableObjectIndexInImmutableSequence, "Find the immutable object index in the immutable sequence",
              "int32 scalar", "Krel.ImmutableSequenceOfImmutableObject", "Krel.ImmutableObject"),
    QZ_FINDER(isRedefinedAttribute, "Finds the redefined attributes", QZ_FLAG, QZ_PROPERTY,
              "Krel.ImmutableSequenceOfImmutableProperty"),
    QZ_FINDER(isViewableAttribute, "Finds the viewable attributes", QZ_FLAG, QZ_PROPERTY, QZ_FLAG),
    QZ_FINDER(findViewableAttributes, "Finds the viewable attributes", "Krel.SequenceOfImmutableProperty",
              QZ_CLASS_OBJECT, QZ_FLAG),
    QZ_FINDER(getContainmentAttribute, "Finds the containing attribute", QZ_PROPERTY, QZ_CLASS_OBJECT),
    QZ_FINDER(getCompositeAttributes, "Finds the composite attributes", "Krel.SequenceOfImmutableProperty",
              QZ_CLASS_OBJECT),
    QZ_FINDER(findOrCreateNamedItemInSequence, "Find or create the named item in the sequence", QZ_CLASS_OBJECT,
              QZ_CLASS_OBJECT, QZ_OBJECTS, QZ_ROW, QZ_ROW),
    QZ_FINDER(findNamedItemInSequence, "Find the named item in the sequence", QZ_CLASS_OBJECT, QZ_CLASS_OBJECT,
              QZ_OBJECTS, QZ_ROW, QZ_ROW),
    QZ_FINDER(createNamedItemInSequence, "Create the named item in the sequence", QZ_CLASS_OBJECT, QZ_CLASS_OBJECT,
              QZ_OBJECTS, QZ_ROW, QZ_ROW),
    QZ_FINDER(findObjectInModel, "Find object(s) having the short-name and the meta-class", QZ_OBJECTS,
              "Velmora.metamodel.arplatform.common.AUTOSAR", QZ_ROW, QZ_CLASS),
    QZ_FINDER(findObjectInModeli,
              "Find object(s) having the short-name and the meta-class using case-insensitive comparison", QZ_OBJECTS,
              "Velmora.metamodel.arplatform.common.AUTOSAR", QZ_ROW, QZ_CLASS),
    QZ_FINDER(findObjectByParentMetaClass,
              "Find object(s) with the specified meta class or derived from specified meta-class", QZ_OBJECTS,
              QZ_CLASS_OBJECT, QZ_CLASS, QZ_FLAG),
};

// Reached from destroyInstance only when the binding was removed and the pointer is not null. The
// delete matches the new in ConstructorInvoker, and the cast must name the same type that was
// constructed there.
void ModelFinderKVXClassInfo::destroy(void* native) { delete static_cast<ModelFinder*>(native); }

void initUtilsHandWrapper(dalv::KVXPackage* package) {
    // addFunctions does not make this call itself, unlike registerRows, so it has to come before
    // the function rows are described.
    dalv::factory::detail::initStringDataTypes();
    addFunctions(package, kFunctions, std::size(kFunctions));
    // Only hands the class info to the package; the member rows are turned into descriptions
    // later, when registerMembers is called with a builder.
    addClassInfo<ModelFinderKVXClassInfo>(package);
}

} // namespace sx
} // namespace arplatform
} // namespace metamodel
} // namespace Velmora
