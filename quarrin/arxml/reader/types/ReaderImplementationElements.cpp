// IMPLEMENTATION-DATA-TYPE-ELEMENT trees and array sizes. Each element is read with a look-ahead
// level of its own; at its end it becomes an inline type placed in the package of the enclosing
// implementation type (a primitive behind a proxy, a Matrix, a Structure or a VoidPointer) and a
// contribution to its parent: a StructElement of a structure, or the base type, name and
// dimensions of a matrix. Sizes are numbers or formulas over system constants.
#include "arxml/reader/ArxmlReadTransformerImpl.hpp"

#include "Krel/Exception.hpp"
#include "arxml/core/ArxmlTags.hpp"
#include "arxml/core/MessageBuilders.hpp"
#include "arxml/reader/NumberText.hpp"
#include "arxml/reader/ReaderScopeTable.hpp"
#include "arxml/reader/types/ReaderTypeNames.hpp"
#include "quarrin/arxml/Utils.hpp"

namespace mmArplatform {
namespace Transforms {

using Impl = ArxmlReadTransformer4p0::ArxmlReadTransformerImpl;
using Krel::Serializer::Context;
using Krel::Serializer::ContextSequence;
using namespace names;

namespace {


// The children of an element, after its identifiable content; an array element also has a size.
const Impl::ScopeRow kElementScope[] = {
    QZ_LEAVE(tags::kCategory, postProcessImplementationCategory),
    QZ_LEAVE(tags::kImplementationDataTypeRef, postProcessTypeReference),
};
// Kept apart from kElementScope because only processArrayElement registers it: an element of a
// structure gets no size handler from here.
const Impl::ScopeRow kArraySizeScope[] = {
    QZ_LEAVE(tags::kArraySize, postProcessMaxNumberOfElements),
};
// Both rows name one tag, so the properties are handled at their start and again at their end.
// Array elements and structure elements register the same pair.
const Impl::ScopeRow kElementDataDefPropsScope[] = {
    QZ_ENTER(tags::kSwDataDefProps, processSwDataDefPropsForDataType),
    QZ_LEAVE(tags::kSwDataDefProps, postProcessSwDataDefProps),
};

// The text of a formula piece as a well-formed part of the markup it joins.
void appendEscaped(std::u16string& out, const std::u16string& text) {
    // Each unit is looked at once and written once, so the ampersand of an entity just written is
    // not escaped again. Surrogate halves equal none of the three characters and pass through
    // unchanged.
    for (const char16_t c : text) {
        if (c == u'&')
            out += u"&amp;";
        else if (c == u'<')
            out += u"&lt;";
        else if (c == u'>')
            out += u"&gt;";
        else
            out += c;
    }
}

// The value of the first Name attribute of the sequence, and whether there is one.
bool firstName(const ContextSequence& sequence, Krel::String& name) {
    for (const Context& c : sequence)
        if (c.isAttribute() && c.roleName() == foundationNames::NamedElement::kRoleName) {
            name = c.value();
            return true;
        }
    // Without a match the caller's name is left as it was, so it may be used only when the result
    // is true.
    return false;
}

// For /Types/Outer/Inner the result is /Types/Outer. A path whose only slash is its first
// character gives an empty text, as does one with no slash at all.
std::u16string parentPathOf(const std::u16string& path) {
    const std::size_t slash = path.rfind(u'/');
    return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash);
}

// An element whose own category, or whose type's category, gives it no place (an element of a
// TYPE_REFERENCE or VALUE type, say, which the schema allows but no type can hold) is reported at
// its position and makes no part of its type; the import goes on.
void unknownCategory(const std::u16string& category, const Tamsk::Location& location) {
    Utils::pushMsg(Krel::UserMessage::Error,
                   qdk::autosar::UnSupportedElementCategory("Implementation data type element",
                                                            Krel::String(category).to_string(),
                                                            location.getFileName(), location.getLine()));
}

} // namespace

// Chooses how an element is read by the category of its parent, not its own, which is still
// unread. At this point currentQualifiedName still names the parent, since the element's short
// name has not been taken in yet.
ContextSequence Impl::processImplementationElement(const Context& context) {
    // The end of the element asserts this flag before it builds a type.
    inImplementationElement = true;
    // The flags describe the parent of the innermost open element: the element's end restores them.
    elementFlagStack.emplace_back(inArrayElement, inRecordElement);
    const std::u16string parent = currentQualifiedName();
    // The lookup inserts an empty entry for a parent not seen so far. It is held by reference so
    // that the fallback below can write the category back.
    std::u16string& parentCategory = typeCategories[parent];
    if (parentCategory == u"STRUCTURE") return processRecordElement(context);
    // Any category other than STRUCTURE and ARRAY ends up here, a missing one included. The parent
    // is reported and then treated as an array.
    if (parentCategory != u"ARRAY") {
        const Tamsk::Location location = getLocation(context);
        Utils::pushMsg(Krel::UserMessage::Error,
                       qdk::autosar::dataTypeNoCategory("implementation data type element", parent,
                                                        location.getFileName(), location.getLine()));
        // Stored, not just assumed: the next sibling finds ARRAY and is not reported again, and
        // the end of this element looks the same entry up to choose what it adds to its parent.
        parentCategory = u"ARRAY";
    }
    return processArrayElement(context);
}

// Opens a level for an element of an array. The level pushed here is popped by
// postProcessImplementationElement, which has to do so on each of its ways out or the parent would
// go on with the child's pending contexts.
ContextSequence Impl::processArrayElement(const Context& context) {
    inArrayElement = true;
    inRecordElement = false;
    pushContextInfo();
    pushScope();
    registerIdentifiable2(context, &Impl::processShortName);
    registerScope(kElementScope);
    // The size is joined piece by piece in this one member, so it must start empty or text left
    // from another element would become part of this size.
    sysCondText.clear();
    // This handler gathers the texts and references inside the array size; the row registered next
    // runs at the end of the size and reads what they add up to. postProcessMaxNumberOfElements
    // removes two handlers to match.
    registerPostTransform(Krel::String(), &Impl::postProcessSwSystemconstDependentFormula, tags::kArraySize);
    registerScope(kArraySizeScope);
    registerScope(kElementDataDefPropsScope);
    return ContextSequence();
}

// Opens a level for an element of a structure. Unlike an array element it registers no size
// handlers, and it creates its object at once.
ContextSequence Impl::processRecordElement(const Context& context) {
    inRecordElement = true;
    inArrayElement = false;
    pushContextInfo();
    pushScope();
    registerIdentifiable2(context, &Impl::processShortName);
    registerScope(kElementScope);
    registerScope(kElementDataDefPropsScope);
    // The StructElement is made before the children are read so that its UUID can be attached
    // here. It must follow pushContextInfo, as it belongs to the new level; the element's end
    // takes it from there and puts it around the contribution.
    lookAheadContext = createElement(kStructElement, kRoleElements, Krel::String(), Context());
    processUuid(context, lookAheadContext);
    return ContextSequence();
}

// Appends one piece of a size to sysCondText and returns nothing, so the pieces reach the result
// only through postProcessMaxNumberOfElements. Pieces are joined in the order they are read: a
// text "2 * " and then a reference give the text followed by a SYSC-REF element holding the
// absolute path.
ContextSequence Impl::postProcessSwSystemconstDependentFormula(const Context& context) {
    if (context.isTextNode()) {
        appendEscaped(sysCondText, std::u16string(context.value().view()));
    } else {
        // The tag itself is written unescaped and only the path inside goes through appendEscaped,
        // so the stored formula stays readable as markup.
        sysCondText += u"<SYSC-REF DEST=\"SW-SYSTEMCONST\">";
        appendEscaped(sysCondText, std::u16string(getAbsoluteReference(context).view()));
        sysCondText += u"</SYSC-REF>";
    }
    return ContextSequence();
}

// Turns the joined text into a dimension. The text 12 gives the dimension 12; a formula such as N
// + 1 is kept whole as the symbolic dimension while the integer dimension becomes 1.
ContextSequence Impl::postProcessMaxNumberOfElements(const Context& context) {
    ContextSequence result;
    const Tamsk::Location location = getLocation(context);
    if (sysCondText.empty())
        Utils::pushMsg(Krel::UserMessage::Error,
                       qdk::autosar::xmlReaderEmptyValueElement(context.roleName().str(), location.getFileName(),
                                                                location.getLine()));
    // A size of the integer forms is its number; another number is reported and leaves the size
    // unset (an empty text); other text with no number is a formula.
    std::int64_t count = 0;
    const bool integer = numbertext::readInteger(sysCondText, count) == numbertext::IntegerText::Read;
    // An integer is written anew from its value instead of being copied, so the dimension has one
    // decimal form however the file spelled it.
    Krel::String dims(integer ? numbertext::decimalText(count) : sysCondText);
    if (!integer && !sysCondText.empty() && stringIsNumerical(sysCondText)) {
        Utils::pushMsg(Krel::UserMessage::Error,
                       qdk::autosar::xmlReaderUnreadableInteger(context.roleName().str(), sysCondText,
                                                                location.getFileName(), location.getLine()));
        dims = Krel::String();
    } else if (!integer && !stringIsNumerical(sysCondText)) {
        const Context symbolic =
            createAttribute(valueNames::kString, kRoleSymbolicDimensions, Krel::String(sysCondText), lookAheadContext);
        if (recording)
            pendingSequence.addContext(symbolic);
        else
            result.addContext(symbolic);
        // The integer dimension is still set beside a formula, so an array with a symbolic size
        // does not count as one without a size at the element's end.
        dims = Krel::String(u"1");
    }
    // While recording, the size is filed under the element's path, because it belongs to the
    // parent's matrix and is added there at the element's end. An empty text is filed too: an
    // entry without text means a size already reported, no entry means that none was given.
    if (recording)
        arraySizes[currentQualifiedName()] = std::u16string(dims.view());
    else if (!dims.empty())
        result.addContext(createAttribute(valueNames::kInteger, kRoleDimensions, dims, lookAheadContext));
    // One removal for the handler of the pieces and one for the handler of the size itself, both
    // registered by processArrayElement.
    removeLastPostTransform(context);
    removeLastPostTransform(context);
    return result;
}

// Reports a TYPE_REFERENCE element of a structure that brought no type, and changes nothing. It
// must run before popContextInfo, while pendingSequence still holds the element's own contexts.
void Impl::validateStructureElement(const Context& context) {
    Krel::String name;
    bool typed = false;
    for (const Context& c : pendingSequence) {
        if (c.roleName() == foundationNames::NamedElement::kRoleName) name = c.value();
        if (c.roleName() == kRoleType || c.roleName() == kRoleInlineType) typed = true;
    }
    if (typed) return;
    const Tamsk::Location location = getLocation(context);
    Utils::pushMsg(Krel::UserMessage::Error,
                   qdk::autosar::xmlReaderArrayElementMissingRef(name.str(), location.getFileName(), location.getLine()));
}

// The counterpart for elements of an array. Here the role looked for is the base type, since the
// type of the element becomes the base type of the parent's matrix.
void Impl::validateArrayElement(const Context& context) {
    Krel::String name;
    bool typed = false;
    for (const Context& c : pendingSequence) {
        if (c.roleName() == foundationNames::NamedElement::kRoleName) name = c.value();
        if (c.roleName() == kRoleBaseType) typed = true;
    }
    if (typed) return;
    const Tamsk::Location location = getLocation(context);
    Utils::pushMsg(Krel::UserMessage::Error,
                   qdk::autosar::xmlReaderArrayElementMissingRef(name.to_string(), location.getFileName(),
                                                                 location.getLine()));
}

// Works in three steps whose order matters: what was recorded under the element's path is fetched,
// the element's own type is added to implTypeSequence, and then its level is popped and its
// contribution goes to the parent's pendingSequence. Both sides meet through key, the id of the
// type made and the target of the reference to it.
ContextSequence Impl::postProcessImplementationElement(const Context& context) {
    const std::u16string elementPath = currentQualifiedName();
    const auto categoryEntry = typeCategories.find(elementPath);
    const std::u16string category = categoryEntry == typeCategories.end() ? std::u16string() : categoryEntry->second;
    const Tamsk::Location location = getLocation(context);
    std::u16string key = elementPath + kInlinedTypeName;
    std::u16string shortName;
    // A VALUE element without base type has no type to be built from: it gets none, and no
    // reference to one, rather than a type under a name the file does not hold.
    bool untyped = false;
    if (category == u"VALUE" || category == u"DATA_REFERENCE") {
        const auto base = typeBaseTypeRefs.find(key);
        // Only a VALUE is untyped for want of a base type. A DATA_REFERENCE without one still
        // becomes a VoidPointer under the element's own key.
        untyped = category == u"VALUE" && base == typeBaseTypeRefs.end();
        if (base != typeBaseTypeRefs.end()) {
            const std::size_t slash = base->second.rfind(u'/');
            if (slash == std::u16string::npos)
                Krel::assertionFailed(Impl::kSourceName, __LINE__, __PRETTY_FUNCTION__, "Did not find short name of %s",
                                      Krel::String(base->second).c_str());
            shortName = base->second.substr(slash + 1);
            const std::u16string baseRef = base->second;
            // Elements with one base type share one type in the package, unless the base type
            // itself lies there under that name.
            if (typePackagePath + u"/" + shortName != baseRef) {
                // With the package /Types, two elements based on /Base/uint8 both get the key
                // /Types/uint8. If the base type is /Types/uint8 itself, the key stays the
                // element's own path with the suffix, so the new type does not take the id of the
                // base type.
                key = typePackagePath + u"/" + shortName;
                typeBaseTypeRefs.emplace(key, baseRef);
            }
        }
    }
    const auto sizeEntry = arraySizes.find(elementPath);
    // A missing entry and an empty one look alike in this text; sizeEntry is kept to tell them
    // apart when the dimension is made.
    const std::u16string arraySize = sizeEntry == arraySizes.end() ? std::u16string() : sizeEntry->second;
    // Closes the element's name: currentQualifiedName gives the element before this call and its
    // parent after it. That is why elementPath is taken above and parentPath only below.
    postProcessIdentifiableElement(context);
    const std::pair<bool, bool> savedFlags =
        elementFlagStack.empty() ? std::make_pair(false, false) : elementFlagStack.back();
    // One entry is taken off for the one pushed at the element's start, also when the element
    // turns out to have no category, so that the stack stays in step with the nesting.
    if (!elementFlagStack.empty()) elementFlagStack.pop_back();
    const auto restoreFlags = [&] {
        inArrayElement = savedFlags.first;
        inRecordElement = savedFlags.second;
    };
    if (category.empty()) {
        Utils::pushMsg(Krel::UserMessage::Error,
                       qdk::autosar::dataTypeNoCategory("implementation data type element",
                                                        getQualifiedName(std::u16string()), location.getFileName(),
                                                        location.getLine()));
        // The early way out does the same closing work as the end of the method: level popped,
        // flags restored, size text cleared. The element leaves neither a type nor a contribution.
        popContextInfo();
        restoreFlags();
        sysCondText.clear();
        return ContextSequence();
    }
    if (!inImplementationElement)
        Krel::assertionFailed(Impl::kSourceName, __LINE__, __PRETTY_FUNCTION__, "%s", "Expected an inlined VALUE type");

    // The element's own object.
    const Krel::String keyText(key);
    const auto element = [&](const Krel::String& className) {
        return createElement(className, foundationNames::Package::kRolePackagedElement, keyText, Context());
    };
    // TYPE_REFERENCE counts as known though no branch below makes a type for it: such an element
    // only points to an existing type and matters for its contribution alone.
    const bool known = category == u"VALUE" || category == u"ARRAY" || category == u"STRUCTURE" ||
                       category == u"TYPE_REFERENCE" || category == u"DATA_REFERENCE";
    if (untyped) {
        Utils::pushMsg(Krel::UserMessage::Error,
                       qdk::autosar::noBaseTypeRef(elementPath, location.getFileName(), location.getLine()));
    } else if (category == u"VALUE" || category == u"DATA_REFERENCE") {
        const Context e = element(category == u"VALUE" ? kIntegerType : kVoidPointer);
        ContextSequence definition;
        definition.addContext(e);
        definition.append(pendingSequence);
        definition.addContext(createAttribute(valueNames::kString, foundationNames::NamedElement::kRoleName,
                                              Krel::String(shortName), e));
        definition.addContext(endOf(e));
        // A VALUE enters the package sequence only as a proxy, its definition being kept in
        // implementationTypeSequences under the same key. A DATA_REFERENCE is written out in full
        // here and kept as well.
        if (category == u"VALUE")
            implTypeSequence.addContext(createProxyReference(kPrimitiveImplementationTypeProxy,
                                                             foundationNames::Package::kRolePackagedElement, keyText,
                                                             Context(), location));
        else
            implTypeSequence.append(definition);
        // Moved only now because the branch above may still append the definition. The first
        // definition under a key stays, so later elements sharing the type do not replace it.
        implementationTypeSequences.emplace(key, std::move(definition));
    } else if (category == u"ARRAY" || category == u"STRUCTURE") {
        const Context e = element(category == u"ARRAY" ? kMatrix : kStructure);
        implTypeSequence.addContext(e);
        // For a nested array or structure these are the contributions its own elements left on
        // this level: StructElements, or the base type, name and dimensions of the matrix.
        implTypeSequence.append(pendingSequence);
        implTypeSequence.addContext(endOf(e));
    } else if (!known) {
        Utils::pushMsg(Krel::UserMessage::Error,
                       qdk::autosar::UnSupportedElementCategory("Implementation data type element",
                                                                Krel::String(category).to_string(),
                                                                location.getFileName(), location.getLine()));
    }

    // The element's contribution to its parent.
    const std::u16string parentPath = currentQualifiedName();
    const auto parentEntry = typeCategories.find(parentPath);
    const std::u16string parentCategory = parentEntry == typeCategories.end() ? std::u16string() : parentEntry->second;
    if (parentCategory == u"STRUCTURE") {
        // Taken before popContextInfo, which brings back the look-ahead object of the parent. The
        // contribution is built before it for the same reason and added to the parent's sequence
        // after it.
        const Context structElement = lookAheadContext;
        ContextSequence contribution;
        if (category == u"TYPE_REFERENCE") {
            contribution = pendingSequence;
            validateStructureElement(context);
        } else if (known) {
            // Only the name is carried over from the element's contexts. The rest already went
            // into the type made above, which the StructElement refers to by key: as an inline
            // type for an array or structure, as a plain type for a VALUE or DATA_REFERENCE.
            Krel::String name;
            if (firstName(pendingSequence, name))
                contribution.addContext(
                    createAttribute(valueNames::kString, foundationNames::NamedElement::kRoleName, name, Context()));
            const bool inlineType = category == u"ARRAY" || category == u"STRUCTURE";
            if (!untyped)
                contribution.addContext(createReference(Krel::String(), inlineType ? kRoleInlineType : kRoleType,
                                                        keyText, Context(), Tamsk::Location()));
        } else {
            Utils::pushMsg(Krel::UserMessage::Error,
                           qdk::autosar::UnSupportedElementCategory("Implementation data type element",
                                                                    Krel::String(category).to_string(),
                                                                    location.getFileName(), location.getLine()));
        }
        popContextInfo();
        pendingSequence.addContext(structElement);
        pendingSequence.append(contribution);
        pendingSequence.addContext(endOf(structElement));
    } else if (parentCategory == u"ARRAY") {
        if (RecordedTexts* texts = identifiableInfos.find(elementPath)) texts->ofArrayElement = true;
        ContextSequence contribution;
        if (category == u"TYPE_REFERENCE") {
            validateArrayElement(context);
            contribution = pendingSequence;
        } else if (known) {
            if (!untyped)
                contribution.addContext(
                    createReference(Krel::String(), kRoleBaseType, keyText, Context(), Tamsk::Location()));
        } else {
            unknownCategory(category, location);
        }
        // Stays without kinds when there is no usable size, which is what the check at the end of
        // this branch tests before adding it.
        Context dims;
        // An empty size was reported where it was read.
        if (!arraySize.empty())
            dims = createAttribute(valueNames::kInteger, kRoleDimensions, Krel::String(arraySize), Context());
        else if (sizeEntry == arraySizes.end())
            Utils::pushMsg(Krel::UserMessage::Error,
                           qdk::autosar::MissingArraySize(location.getFileName(), location.getLine()));
        popContextInfo();
        Krel::String name;
        // After the pop, pendingSequence is the parent's, so the name found is that of the array
        // and not of its element.
        if (firstName(pendingSequence, name)) {
            const std::u16string grand = parentPathOf(parentPath);
            const auto grandEntry = typeCategories.find(grand);
            const std::u16string grandCategory =
                grandEntry == typeCategories.end() ? std::u16string() : grandEntry->second;
            // For the array /Types/Arr the grandparent is the package /Types, which has no
            // category, so the name is checked against the arrays already named there; an array
            // within an array is checked too. Inside a structure the name is left as it is.
            if (grandCategory.empty() || grandCategory == u"ARRAY") {
                // Made from the name's units: a text's str() keeps a copy of it for as long as it lives.
                const auto pathOf = [this](const Krel::String& n) {
                    std::u16string path = typePackagePath + u"/";
                    path += n.view();
                    return path;
                };
                std::u16string candidate = pathOf(name);
                if (generatedArrayNames.count(candidate) != 0) {
                    // A second Arr finds /Types/Arr taken and gets an identifier derived from its
                    // name; the path is then formed again so that the name really used is the one
                    // remembered.
                    name = Krel::String(Utils::createArIdentifier(name.str(), 32, true));
                    candidate = pathOf(name);
                }
                generatedArrayNames.insert(candidate);
            } else if (grandCategory != u"STRUCTURE") {
                unknownCategory(grandCategory, location);
            }
            contribution.addContext(
                createAttribute(valueNames::kString, foundationNames::NamedElement::kRoleName, name, Context()));
        }
        pendingSequence.append(contribution);
        if (dims.kinds() != 0) pendingSequence.addContext(dims);
    } else {
        unknownCategory(parentCategory, location);
        popContextInfo();
    }
    // Flags come back only after the parent has its contribution, so the next sibling or the rest
    // of the parent is read with the state that held before this element.
    restoreFlags();
    sysCondText.clear();
    return ContextSequence();
}

} // namespace Transforms
} // namespace mmArplatform
