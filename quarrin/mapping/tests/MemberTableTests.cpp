// What the host learns of each script class: name and help text, and every member's kind, name,
// help text, signature, attribute word and static flag, in registration order.
#include "MappingTestSupport.hpp"

namespace {

using namespace mappingtest;
using Member = dalv::host::Member;

// One line per member: "kind name | help | result | inputs,… | attributes static".
std::string describe(const Member& m) {
    // The kind's numeric value is the index, so this order must match the enumerators of
    // `Member::Kind`. An enumerator inserted between them would shift the words, and one added at
    // the end would read past the array.
    static const char* kinds[] = {"ctor", "method", "function"};
    // The leading `std::string` turns the whole chain into string concatenation. An empty help
    // text leaves two spaces between its bars, as in "ctor ElementMatcher |  |", and the expected
    // lines must keep both.
    std::string line = std::string(kinds[int(m.getKind())]) + " " + m.getName() + " | " + m.getSignature()->help +
                       " | " + m.getSignature()->result + " |";
    // Each input brings its own space in front and comma behind, the last one included. One input
    // gives "| uint32 scalar, | 0" and none gives "| | 0", so a missing input never looks like an
    // empty name.
    for (const auto& input : m.getSignature()->inputs) line += " " + input + ",";
    // The attribute word is printed in decimal. It is 0 in the expected lines except for `at` of
    // ModificationSequence, whose row is registered with `kFirstArgumentIsSelf` and which reads
    // 4096.
    line += " | " + std::to_string(m.getAttributes()) + (m.isStatic() ? " static" : "");
    return line;
}

// Takes the short class name and keeps the host's order, so comparing two lists also checks the
// order of registration. The class must already be registered, which is why the tests call
// `initialised()` first.
std::vector<std::string> membersOf(const char* cls) {
    std::vector<std::string> lines;
    for (const Member* m : *dalv::host::membersOf(full(cls))) lines.push_back(describe(*m));
    return lines;
}

// P ends with the dot, so a class name can follow directly. It is a macro because neighbouring
// string literals join at compile time, which a constant pointer would not allow.
#define P "Velmora.metamodel.arplatform."
// S carries its comma but no space in front. The expected lines therefore put a space before each
// use, and two text inputs in a row are written as S " " S.
#define S "DalvFactoryString scalar,"

// One expected class: the short name that `full` completes, the help text used for both the short
// and the detailed help, and the lines that `describe` must produce.
struct ClassCase {
    const char* cls;
    const char* help;
    std::vector<std::string> members;
};

// The lines stand in the order of registration, so moving, adding or renaming a row in a member
// table means the same change here. Methods list their own class as the first input, while
// constructors have it as their result and list only real arguments. Overloads such as the two
// forms of `read` or `split` get a line each and differ in their inputs. `at` looks like any other
// method although its row names the sequence as an input, and only the 4096 at the end tells it
// apart.
const ClassCase kClasses[] = {
    {"ArxmlImporter", "Import models created using Autosar",
     {
         "ctor ArxmlImporter |  | " P "ArxmlImporter | | 0",
         "method read | Import AUTOSAR XML file into a model | Krel.Object | " P "ArxmlImporter, " S
         " Velmora.metamodel.foundation.Domain, Krel.XmiReaderFactory, boolean scalar, boolean scalar, | 0",
         "method read | Import multiple AUTOSAR XML files into a model | Krel.Object | " P
         "ArxmlImporter, Krel.SequenceOfString, Velmora.metamodel.foundation.Domain, Krel.XmiReaderFactory, boolean "
         "scalar, boolean scalar, | 0",
         "method getAttributes | Import multiple AUTOSAR XML files into a model | Krel.SequenceOfString | " P
         "ArxmlImporter, " S " | 0",
     }},
    {"ArxmlExporter", "Export models to Autosar",
     {
         "ctor ArxmlExporter |  | " P "ArxmlExporter | | 0",
         "ctor ArxmlExporter |  | " P "ArxmlExporter | boolean scalar, | 0",
         "method write | Export a model to an AUTOSAR XML file | boolean scalar | " P
         "ArxmlExporter, Krel.Model, " S " Krel.XmiWriterFactory, | 0",
         "method split | Specify separate AUTOSAR XML files for splittable elements | void | " P
         "ArxmlExporter, Krel.SequenceOfClassObject, " S " " S " | 0",
         "method split | Specify separate AUTOSAR XML files for splittable elements | void | " P
         "ArxmlExporter, Krel.SequenceOfString, " S " " S " | 0",
         "method setModelName |  | void | " P "ArxmlExporter, " S " | 0",
         "method setBehaviorPkgName |  | void | " P "ArxmlExporter, " S " | 0",
         "method setInterfacePkgName |  | void | " P "ArxmlExporter, " S " | 0",
         "method setDataTypesPkgName |  | void | " P "ArxmlExporter, " S " | 0",
         "method setSemanticsPkgName |  | void | " P "ArxmlExporter, " S " | 0",
         "method setConstantSpecPkgName |  | void | " P "ArxmlExporter, " S " | 0",
         "method setImplementationPkgName |  | void | " P "ArxmlExporter, " S " | 0",
         "method setCodeDescriptorFiles |  | void | " P "ArxmlExporter, Krel.SequenceOfString, | 0",
         "method setMaxShortNameLength |  | void | " P "ArxmlExporter, uint32 scalar, | 0",
         "method mapQnameToAutosarPath |  | void | " P "ArxmlExporter, " S " " S " " S " | 0",
         "method mapNamedElementToAutosarPath |  | void | " P
         "ArxmlExporter, Velmora.metamodel.foundation.NamedElement, " S " " S " | 0",
     }},
    {"ElementMatcher", "Matches the elements of 2 metamodels to use in comparison",
     {
         "ctor ElementMatcher |  | " P "ElementMatcher | | 0",
         "ctor ElementMatcher |  | " P "ElementMatcher | Krel.Model, Krel.Model, | 0",
         "method get |  | Krel.ClassObject | " P "ElementMatcher, Krel.ClassObject, | 0",
         "method set |  | void | " P "ElementMatcher, Krel.ClassObject, Krel.ClassObject, | 0",
         "method getFirst |  | Krel.ClassObject | " P "ElementMatcher, Krel.ClassObject, | 0",
         "method getUnmatched |  | Krel.SequenceOfClassObject | " P "ElementMatcher, | 0",
         "method match |  | void | " P "ElementMatcher, | 0",
     }},
    {"Comparator", "A class representing information about model modifications",
     {
         "ctor Comparator |  | " P "Comparator | Krel.Object, Krel.Object, " P "ElementMatcher, | 0",
         "method compare |  | void | " P "Comparator, | 0",
         "method getModifications |  | " P "ModificationSequence | " P "Comparator, | 0",
         "method getAdditions |  | " P "ModificationSequence | " P "Comparator, | 0",
         "method getRefModifications |  | " P "ModificationSequence | " P "Comparator, | 0",
         "method getRefDeletions |  | " P "ModificationSequence | " P "Comparator, | 0",
         "method getRefAdditions |  | " P "ModificationSequence | " P "Comparator, | 0",
     }},
    {"Modification", "A class representing information about model modifications",
     {
         "ctor Modification |  | " P "Modification | | 0",
         "method getParent |  | Krel.Object | " P "Modification, | 0",
         "method getParentProperty |  | Krel.ImmutableProperty | " P "Modification, | 0",
         "method getFirst |  | Krel.Object | " P "Modification, | 0",
         "method getSecond |  | Krel.Object | " P "Modification, | 0",
     }},
    {"ModificationSequence", "A class representing information about model modifications",
     {
         "ctor ModificationSequence |  | " P "ModificationSequence | | 0",
         "method at |  | " P "Modification | " P "ModificationSequence, uint64 scalar, | 4096",
         "method size |  | uint64 scalar | " P "ModificationSequence, | 0",
         "method append |  | void | " P "ModificationSequence, " P "Modification, | 0",
     }},
};

// Compares everything the table holds for each class, then the three flags, which are expected to
// be the same for all of them. One loop serves every class, so a new class needs only a new entry
// in the table.
TEST(MemberTables, EveryClassWithItsMembersInOrder) {
    initialised();
    for (const auto& c : kClasses) {
        // The loop shares its checks between classes, so a failure would not say which one it
        // concerns without this trace.
        SCOPED_TRACE(c.cls);
        dalv::KVXClassInfo* info = dalv::host::findClassInfo(full(c.cls));
        // An assertion and not an expectation, because the following lines use the pointer. It
        // ends the test, so later classes are not looked at.
        ASSERT_NE(info, nullptr);
        // The lookup needs the full name with the package, but the class info reports the short
        // one.
        EXPECT_STREQ(info->getClassName(), c.cls);
        EXPECT_STREQ(info->getHelpText(), c.help);
        EXPECT_STREQ(info->getDetailedHelpText(), c.help);
        // The answer belongs to the time after registration, so it is asked once `initialised()`
        // has run.
        EXPECT_FALSE(info->isAbstractAfterRegistration());
        EXPECT_TRUE(info->isUpdatable());
        EXPECT_TRUE(info->isContainable());
        // Whole lists are compared, so a missing, extra or swapped member fails just as a changed
        // signature does.
        EXPECT_EQ(membersOf(c.cls), c.members);
    }
}

// ModelFinder has its own test because its methods are static: their lines end in "static" and
// start their inputs with the first real argument, with no ModelFinder in front.
TEST(MemberTables, ModelFinderMembersAreStaticAndViewableHelpTextsAgree) {
    initialised();
    const auto members = membersOf("ModelFinder");
    // One constructor and 21 methods. It has to be an assertion because the first element and
    // `begin() + 1` are used below, which an empty list would not allow.
    ASSERT_EQ(members.size(), 22u);
    EXPECT_EQ(members[0], "ctor ModelFinder |  | " P "ModelFinder | | 0");
    // `isViewableAttribute` and `findViewableAttributes` are expected to carry the same help text,
    // although the first returns a boolean and the second a sequence. The names ending in "i" take
    // the same inputs as their plain forms and differ in the help text.
    const std::vector<std::string> expected = {
        "method findObjectByMetaClass | Find object(s) having the specified meta class | Krel.SequenceOfClassObject | "
        "Krel.ClassObject, Krel.ImmutableClass, boolean scalar, | 0 static",
        "method findObjectByMetaClassAndName | Find object(s) having the specified meta class and name | "
        "Krel.SequenceOfClassObject | Krel.ClassObject, Krel.ImmutableClass, character row, boolean scalar, | 0 static",
        "method findObjectByName | Find object(s) having the specified full/partial name | Krel.SequenceOfClassObject "
        "| Krel.ClassObject, Krel.SequenceOfString, | 0 static",
        "method findObjectByNamei | Find object(s) having the specified full/partial name using case-insensitive "
        "comparison | Krel.SequenceOfClassObject | Krel.ClassObject, Krel.SequenceOfString, | 0 static",
        "method findObjectByNameAndMetaClass | Find object(s) having the specified full/partial name and meta class | "
        "Krel.SequenceOfClassObject | Krel.ClassObject, Krel.SequenceOfString, Krel.ImmutableClass, | 0 static",
        "method findObjectByNameAndMetaClassi | Find object(s) having the specified full/partial name and meta class "
        "using case-insensitive comparison | Krel.SequenceOfClassObject | Krel.ClassObject, Krel.SequenceOfString, "
        "Krel.ImmutableClass, | 0 static",
        "method findObjectIndexInSequence | Find the object index in the sequence | int32 scalar | "
        "Krel.SequenceOfObject, Krel.Object, | 0 static",
        "method findObjectIndexInImmutableSequence | Find the object index in the immutable sequence | int32 scalar | "
        "Krel.ImmutableSequenceOfObject, Krel.Object, | 0 static",
        "method findImmutableObjectIndexInSequence | Find the immutable object index in the sequence | int32 scalar | "
        "Krel.SequenceOfImmutableObject, Krel.ImmutableObject, | 0 static",
        "method findImmutableObjectIndexInImmutableSequence | Find the immutable object index in the immutable "
        "sequence | int32 scalar | Krel.ImmutableSequenceOfImmutableObject, Krel.ImmutableObject, | 0 static",
        "method isRedefinedAttribute | Finds the redefined attributes | boolean scalar | Krel.ImmutableProperty, "
        "Krel.ImmutableSequenceOfImmutableProperty, | 0 static",
        "method isViewableAttribute | Finds the viewable attributes | boolean scalar | Krel.ImmutableProperty, "
        "boolean scalar, | 0 static",
        "method findViewableAttributes | Finds the viewable attributes | Krel.SequenceOfImmutableProperty | "
        "Krel.ClassObject, boolean scalar, | 0 static",
        "method getContainmentAttribute | Finds the containing attribute | Krel.ImmutableProperty | Krel.ClassObject, "
        "| 0 static",
        "method getCompositeAttributes | Finds the composite attributes | Krel.SequenceOfImmutableProperty | "
        "Krel.ClassObject, | 0 static",
        "method findOrCreateNamedItemInSequence | Find or create the named item in the sequence | Krel.ClassObject | "
        "Krel.ClassObject, Krel.SequenceOfClassObject, character row, character row, | 0 static",
        "method findNamedItemInSequence | Find the named item in the sequence | Krel.ClassObject | Krel.ClassObject, "
        "Krel.SequenceOfClassObject, character row, character row, | 0 static",
        "method createNamedItemInSequence | Create the named item in the sequence | Krel.ClassObject | "
        "Krel.ClassObject, Krel.SequenceOfClassObject, character row, character row, | 0 static",
        "method findObjectInModel | Find object(s) having the short-name and the meta-class | "
        "Krel.SequenceOfClassObject | Velmora.metamodel.arplatform.common.AUTOSAR, character row, Krel.ImmutableClass, "
        "| 0 static",
        "method findObjectInModeli | Find object(s) having the short-name and the meta-class using case-insensitive "
        "comparison | Krel.SequenceOfClassObject | Velmora.metamodel.arplatform.common.AUTOSAR, character row, "
        "Krel.ImmutableClass, | 0 static",
        "method findObjectByParentMetaClass | Find object(s) with the specified meta class or derived from specified "
        "meta-class | Krel.SequenceOfClassObject | Krel.ClassObject, Krel.ImmutableClass, boolean scalar, | 0 static",
    };
    // The constructor was checked separately, so the comparison starts at the second line.
    EXPECT_EQ(std::vector<std::string>(members.begin() + 1, members.end()), expected);
}

// Package functions belong to no class, so they are found one by one under the package name. Their
// order is not checked, and a function beyond these three would go unnoticed.
TEST(MemberTables, PackageFunctionsAreStaticWithoutSelf) {
    initialised();
    const char* expected[] = {
        "function TypeIsSigned |  | boolean scalar | double scalar, | 0 static",
        "function TypeWordLength |  | int32 scalar | double scalar, double scalar, | 0 static",
        "function getRealStringCompact |  | DalvFactoryString scalar | double scalar, | 0 static",
    };
    for (const char* line : expected) {
        // Cuts the name out of the expected line, so it is written only once. "function " takes 9
        // characters, so the name starts at 9 and ends at the next space: for TypeIsSigned that
        // space is at 21, which gives 21 - 9 = 12 characters.
        const std::string name = std::string(line).substr(9, std::string(line).find(' ', 9) - 9);
        const auto* function = dalv::host::findFunction(full(name.c_str()));
        // Stops the test before the pointer is used, and prints the name because the loop has no
        // trace of its own.
        ASSERT_NE(function, nullptr) << name;
        EXPECT_EQ(describe(*function), line);
    }
}

} // namespace
