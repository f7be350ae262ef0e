#pragma once
// Handles on framework records: model objects (class objects), value objects, models, and the
// read-only descriptors of the metamodel (types, classes, properties, associations).
//
// A handle is one pointer to a reference-counted record; copying a handle never copies the object.
// A default-constructed handle is null. isValid() is false for a null handle and for one whose
// object was destroyed; every other call through such a handle raises the framework assertion
// "Cannot access NULL ref. Use isValid() before calling methods".
//
// Lifetime: a model lives while a handle on it, or on any of its objects, exists; when the last one
// goes, the model and all its objects are freed. Objects are owned by their model; destroy() ends one
// early. A handle on a destroyed object stays safe to test (isValid() is false).
#include <cstdint>
#include <vector>

#include "Krel/Interface.hpp"
#include "Krel/String.hpp"
#include "Krel/Values.hpp"

namespace Krel {

class Object;
class ImmutableObject;
class ClassObject;
class ImmutableClassObject;
class ValueObject;
class ImmutableValueObject;
class Model;
class ImmutableType;
class ImmutableClass;
class ImmutableProperty;
class ImmutableAssociation;
template <class T>
class Sequence;
template <class T>
class ImmutableSequence;

namespace internal {
struct TypeDesc;
struct ClassDesc;
struct PropertyDesc;
struct AssociationDesc;
struct HandleAccess;
} // namespace internal

// An opaque tag carried by handles for the script bindings; always 0.
struct Deviant {
    std::int32_t value = 0;
};

// One tool's text on an object, stored under the tool name.
class ExternalToolInfo {
public:
    ExternalToolInfo() = default;
    ExternalToolInfo(String toolName, String externalId)
        : fToolName(std::move(toolName)), fExternalId(std::move(externalId)) {}
    const String& getToolName() const noexcept { return fToolName; }
    const String& getExternalId() const noexcept { return fExternalId; }
    void setExternalId(const String& id) { fExternalId = id; }
    bool operator==(const ExternalToolInfo& o) const { return fToolName == o.fToolName && fExternalId == o.fExternalId; }
    bool operator!=(const ExternalToolInfo& o) const { return !(*this == o); }

private:
    String fToolName;
    String fExternalId;
};

namespace internal {
// Counted pointer shared by all reference-counted handles.
class HandleBase {
public:
    HandleBase() noexcept = default;
    HandleBase(const HandleBase& o) noexcept : fRep(o.fRep) { retain(fRep); }
    HandleBase(HandleBase&& o) noexcept : fRep(o.fRep) { o.fRep = nullptr; }
    HandleBase& operator=(const HandleBase& o) noexcept {
        retain(o.fRep);
        release(fRep);
        fRep = o.fRep;
        return *this;
    }
    HandleBase& operator=(HandleBase&& o) noexcept {
        if (this != &o) {
            release(fRep);
            fRep = o.fRep;
            o.fRep = nullptr;
        }
        return *this;
    }
    ~HandleBase() { release(fRep); }

    // The record behind the handle, for the script bindings (DeviantRegistry).
    Interface* getInterface() const noexcept { return fRep; }
    Deviant getDeviant() const noexcept { return Deviant(); }
    // Asks the processor to fetch the record, which is read soon: for a caller that goes through
    // many objects made long before, so that the waits for memory overlap. Changes nothing.
    void prefetch() const noexcept {
        if (fRep) __builtin_prefetch(fRep);
    }

protected:
    explicit HandleBase(Interface* rep) noexcept : fRep(rep) { retain(fRep); }
    Interface* fRep = nullptr;
    friend struct HandleAccess;
};
} // namespace internal

// A class object or a value object.
class Object : public internal::HandleBase {
public:
    Object() noexcept = default;
    Object(const ImmutableObject& o) noexcept;
    Object(Interface* interface, Deviant) noexcept : HandleBase(interface) {}

    bool isNull() const noexcept { return fRep == nullptr; }
    bool isValid() const noexcept { return fRep && fRep->alive; }
    // Equal for two handles of the same object; 0 for a null handle.
    std::uint64_t identity() const noexcept { return fRep ? fRep->identity : 0; }
    bool isClassObject() const noexcept { return fRep && fRep->kind == Interface::ObjectKind; }
    bool isValueObject() const noexcept { return fRep && fRep->kind == Interface::ValueKind; }
    // The value text of a value object, the class script name and identity of a class object.
    String toString() const;

protected:
    explicit Object(Interface* rep) noexcept : HandleBase(rep) {}
    friend struct internal::HandleAccess;
};

// Same object (or, for value objects, same type and equal value).
bool operator==(const Object& a, const Object& b) noexcept;
inline bool operator!=(const Object& a, const Object& b) noexcept { return !(a == b); }
// Order by identity, so maps keyed by handles follow the order a thread made the objects in.
inline bool operator<(const Object& a, const Object& b) noexcept { return a.identity() < b.identity(); }

class ImmutableObject : public internal::HandleBase {
public:
    ImmutableObject() noexcept = default;
    ImmutableObject(const Object& o) noexcept : HandleBase(o.getInterface()) {}
    ImmutableObject(Interface* interface, Deviant) noexcept : HandleBase(interface) {}

    bool isNull() const noexcept { return fRep == nullptr; }
    bool isValid() const noexcept { return fRep && fRep->alive; }
    std::uint64_t identity() const noexcept { return fRep ? fRep->identity : 0; }
    bool isClassObject() const noexcept { return fRep && fRep->kind == Interface::ObjectKind; }
    bool isValueObject() const noexcept { return fRep && fRep->kind == Interface::ValueKind; }
    String toString() const { return Object(*this).toString(); }

protected:
    explicit ImmutableObject(Interface* rep) noexcept : HandleBase(rep) {}
    friend struct internal::HandleAccess;
};

inline Object::Object(const ImmutableObject& o) noexcept : HandleBase(o.getInterface()) {}
inline bool operator==(const ImmutableObject& a, const ImmutableObject& b) noexcept { return Object(a) == Object(b); }
inline bool operator!=(const ImmutableObject& a, const ImmutableObject& b) noexcept { return !(a == b); }
inline bool operator<(const ImmutableObject& a, const ImmutableObject& b) noexcept { return a.identity() < b.identity(); }

// A model object. Typed metamodel handles derive from it.
class ClassObject : public Object {
public:
    ClassObject() noexcept = default;
    // Null when o is a value object.
    explicit ClassObject(const Object& o) noexcept;
    explicit ClassObject(const ImmutableObject& o) noexcept;
    explicit ClassObject(const ImmutableClassObject& o) noexcept;
    ClassObject(Interface* interface, Deviant) noexcept;

    // The framework root metaclass "Krel.ClassObject", to which every metaclass conforms.
    static ImmutableClass MetaClass();

    ImmutableClass getMetaClass() const;
    bool conformsTo(const ImmutableClass& cls) const;
    Model getModel() const;
    // Null at a root and for an unplaced object.
    ClassObject getContainer() const;
    ClassObject container() const { return getContainer(); }
    ImmutableProperty getContainingProperty() const;
    // The directly contained objects: composite, non-derived properties in getAllProperties order, each
    // property's values in sequence order.
    Sequence<ClassObject> getContent() const;

    // Generic access by role name or property. An unknown role raises
    // "Invalid property %s for class %s". A single-valued property reads as a list of at most one
    // entry (unset: empty); get() of an unset property is a null handle.
    Object get(const char* role) const;
    Object get(const String& role) const;
    Object get(const ImmutableProperty& property) const;
    Sequence<Object> getValues(const char* role) const;
    Sequence<Object> getValues(const String& role) const;
    Sequence<Object> getValues(const ImmutableProperty& property) const;
    // Single-valued: replaces (a null value unsets); multi-valued: appends unless already there.
    void set(const char* role, const Object& value) const;
    void set(const String& role, const Object& value) const;
    void set(const ImmutableProperty& property, const Object& value) const;
    bool isSet(const char* role) const;
    bool isSet(const String& role) const;
    bool isSet(const ImmutableProperty& property) const;
    void unset(const char* role) const;
    void unset(const String& role) const;
    void unset(const ImmutableProperty& property) const;
    // Sets a value property from text, converted by the property's type (multi-valued: appends).
    // On a failed conversion the property keeps its value, krelLogWarning("Cannot convert '%s' to %s for
    // property %s of %s") is written and false returned. Derived and class-typed properties are not
    // set (false, no log).
    bool setFromText(const char* role, const String& text) const;
    bool setFromText(const String& role, const String& text) const;
    bool setFromText(const ImmutableProperty& property, const String& text) const;
    // The same, a text for a text-typed property moving into the value.
    bool setFromText(const ImmutableProperty& property, String&& text) const;

    // The objects whose reference `property` holds this object, in containment pre-order from the
    // model's top object (objects outside that tree after it, each subtree in creation order).
    Sequence<ClassObject> getReferrers(const ImmutableProperty& property) const;

    // Tool information: one text per (object, tool name).
    ExternalToolInfo getExternalToolInfo(const String& toolName) const;
    void setExternalToolInfo(const ExternalToolInfo& info) const;
    // Asks the processor to fetch the tool information a setExternalToolInfo soon reads, for a
    // caller that goes through many objects; the record should have been fetched (prefetch) a
    // while before, as it is read here. Changes nothing.
    void prefetchToolInfo() const noexcept;
    void addExternalToolInfo(const ExternalToolInfo& info) const { setExternalToolInfo(info); }
    std::vector<ExternalToolInfo> getExternalToolInfos() const;

    // Detaches the object, destroys its contents, removes it from every reference holding it and marks
    // it dead.
    void destroy() const;

protected:
    explicit ClassObject(Interface* rep) noexcept : Object(rep) {}
    friend struct internal::HandleAccess;
};

class ImmutableClassObject : public ImmutableObject {
public:
    ImmutableClassObject() noexcept = default;
    ImmutableClassObject(const ClassObject& o) noexcept : ImmutableObject(Object(o)) {}
    explicit ImmutableClassObject(const ImmutableObject& o) noexcept;
    explicit ImmutableClassObject(const Object& o) noexcept;
    ImmutableClassObject(Interface* interface, Deviant) noexcept;

    static ImmutableClass MetaClass();

    ImmutableClass getMetaClass() const;
    bool conformsTo(const ImmutableClass& cls) const;
    Model getModel() const;
    ImmutableClassObject getContainer() const;
    ImmutableClassObject container() const { return getContainer(); }
    ImmutableProperty getContainingProperty() const;
    ImmutableSequence<ImmutableClassObject> getContent() const;
    ImmutableObject get(const char* role) const;
    ImmutableObject get(const String& role) const;
    ImmutableObject get(const ImmutableProperty& property) const;
    ImmutableSequence<ImmutableObject> getValues(const char* role) const;
    ImmutableSequence<ImmutableObject> getValues(const String& role) const;
    ImmutableSequence<ImmutableObject> getValues(const ImmutableProperty& property) const;
    bool isSet(const char* role) const;
    bool isSet(const String& role) const;
    bool isSet(const ImmutableProperty& property) const;
    ImmutableSequence<ImmutableClassObject> getReferrers(const ImmutableProperty& property) const;
    ExternalToolInfo getExternalToolInfo(const String& toolName) const;
    std::vector<ExternalToolInfo> getExternalToolInfos() const;

protected:
    explicit ImmutableClassObject(Interface* rep) noexcept : ImmutableObject(rep) {}
    friend struct internal::HandleAccess;
};

inline ClassObject::ClassObject(const ImmutableClassObject& o) noexcept : ClassObject(ImmutableObject(o)) {}

// A value of a value type: text, number, truth value, enumeration value or DataSize.
class ValueObject : public Object {
public:
    ValueObject() noexcept = default;
    // Null when o is a class object.
    explicit ValueObject(const Object& o) noexcept;
    explicit ValueObject(const ImmutableValueObject& o) noexcept;
    explicit ValueObject(const String& value);
    explicit ValueObject(const char* utf8) : ValueObject(String(utf8)) {}
    explicit ValueObject(Integer value);
    explicit ValueObject(Real value);
    explicit ValueObject(Double value);
    explicit ValueObject(Boolean value);
    static ValueObject makeEnumeration(const ImmutableType& enumeration, std::int32_t value);
    static ValueObject makeDataSize(const ImmutableType& dataSizeType, std::int64_t count, std::int32_t unit);

    ImmutableType getType() const;
    // String the text; Integer decimal; Real/Double as Real::toString; Boolean "true"/"false";
    // enumeration the literal name (empty without literal); DataSize "<count>" or "<count>:<unit>".
    String toString() const;
    String asString() const;
    Integer asInteger() const;
    Real asReal() const;
    Boolean asBoolean() const;
    std::int32_t asEnumeration() const;
    std::int64_t dataSizeCount() const;
    std::int32_t dataSizeUnit() const;

protected:
    explicit ValueObject(Interface* rep) noexcept : Object(rep) {}
    friend struct internal::HandleAccess;
};

class ImmutableValueObject : public ImmutableObject {
public:
    ImmutableValueObject() noexcept = default;
    ImmutableValueObject(const ValueObject& o) noexcept : ImmutableObject(Object(o)) {}
    explicit ImmutableValueObject(const ImmutableObject& o) noexcept;

    ImmutableType getType() const;
    String toString() const { return ValueObject(*this).toString(); }
    String asString() const { return ValueObject(*this).asString(); }
    Integer asInteger() const { return ValueObject(*this).asInteger(); }
    Real asReal() const { return ValueObject(*this).asReal(); }
    Boolean asBoolean() const { return ValueObject(*this).asBoolean(); }
    std::int32_t asEnumeration() const { return ValueObject(*this).asEnumeration(); }

    // Same value type and equal value (NaN is not equal to NaN).
    bool operator==(const ImmutableValueObject& o) const noexcept;
    bool operator!=(const ImmutableValueObject& o) const noexcept { return !(*this == o); }
};

inline ValueObject::ValueObject(const ImmutableValueObject& o) noexcept : ValueObject(Object(o)) {}

// A model: one top object and the objects created in it. Compared by identity.
class Model : public internal::HandleBase {
public:
    Model() noexcept = default;
    // The model whose top object o is; null for any other object.
    explicit Model(const ClassObject& top);
    Model(Interface* interface, Deviant) noexcept : HandleBase(interface) {}

    // A new model with a new top object of the class.
    static Model create(const ImmutableClass& topClass);

    bool isNull() const noexcept { return fRep == nullptr; }
    bool isValid() const noexcept { return fRep != nullptr; }
    std::uint64_t identity() const noexcept { return fRep ? fRep->identity : 0; }
    ClassObject getTopObject() const;
    explicit operator ClassObject() const { return getTopObject(); }
    // A new unplaced object of the class (null for an unknown or abstract class).
    ClassObject createObject(const ImmutableClass& cls) const;
    ClassObject createObject(const String& scriptName) const;
    // Live objects in the model.
    std::size_t objectCount() const;

private:
    explicit Model(Interface* rep) noexcept : HandleBase(rep) {}
    friend struct internal::HandleAccess;
};
inline bool operator==(const Model& a, const Model& b) noexcept { return a.getInterface() == b.getInterface(); }
inline bool operator!=(const Model& a, const Model& b) noexcept { return !(a == b); }
inline bool operator<(const Model& a, const Model& b) noexcept { return a.identity() < b.identity(); }

// ---------------------------------------------------------------------------------------------------
// Descriptors. They live as long as the process; handles on them are plain pointers, compared by
// identity, and never assert on being null for isValid().

class ImmutableType {
public:
    ImmutableType() noexcept = default;
    explicit ImmutableType(const internal::TypeDesc* desc) noexcept : fDesc(desc) {}

    bool isValid() const noexcept { return fDesc != nullptr; }
    bool isNull() const noexcept { return fDesc == nullptr; }
    std::uint64_t identity() const noexcept;
    String getName() const;           // simple name ("Domain", "String")
    String getQualifiedName() const;  // script name ("Velmora.metamodel.foundation.Domain", "Krel.String")
    bool isClass() const;
    bool isEnumeration() const;
    // Enumerations: the literal names in declaration order, the value of a name (false when there is
    // no such literal) and the name of a value (empty when none).
    std::vector<String> getLiteralNames() const;
    bool findLiteral(const String& name, std::int32_t& value) const;
    String getLiteralName(std::int32_t value) const;

    const internal::TypeDesc* desc() const noexcept { return fDesc; }
    Interface* getInterface() const noexcept;

protected:
    const internal::TypeDesc& checked() const;  // asserts on a null handle
    const internal::TypeDesc* fDesc = nullptr;
};
inline bool operator==(const ImmutableType& a, const ImmutableType& b) noexcept { return a.desc() == b.desc(); }
inline bool operator!=(const ImmutableType& a, const ImmutableType& b) noexcept { return !(a == b); }
inline bool operator<(const ImmutableType& a, const ImmutableType& b) noexcept { return a.identity() < b.identity(); }

// True for value types (Krel.String, Krel.Integer, Krel.Real, Krel.Double, Krel.Boolean, enumerations,
// DataSize), false for metaclasses and a null type.
bool isDataType(const ImmutableType& type);

// A metaclass. DomainRegistry::findClass also gives enumerations and value types in this form; for
// them the class operations answer empty.
class ImmutableClass : public ImmutableType {
public:
    ImmutableClass() noexcept = default;
    explicit ImmutableClass(const internal::TypeDesc* desc) noexcept : ImmutableType(desc) {}
    // From the record a script binding stored; null unless it is a type.
    ImmutableClass(Interface* interface, Deviant) noexcept;
    // Null when the type is not a class, enumeration or value type registered by name.
    explicit ImmutableClass(const ImmutableType& type) noexcept : ImmutableType(type) {}

    bool isAbstract() const;
    // The class itself or a specialisation of cls; false for a null cls.
    bool conformsTo(const ImmutableClass& cls) const;
    std::vector<ImmutableClass> getSuperClasses() const;
    // Inherited included: the superclasses' properties first (depth first, declaration order, each
    // once), then the class's own in declaration order.
    Sequence<ImmutableProperty> getAllProperties() const;
    std::vector<ImmutableProperty> getOwnedProperties() const;
    // Invalid when there is none (no assertion).
    ImmutableProperty getProperty(const String& name) const;
    ImmutableProperty getProperty(const char* name) const;
    std::size_t propertyCount() const;
    ImmutableProperty propertyAt(std::size_t index) const;

    const internal::ClassDesc* classDesc() const noexcept;
};

class ImmutableAssociation {
public:
    ImmutableAssociation() noexcept = default;
    explicit ImmutableAssociation(const internal::AssociationDesc* desc) noexcept : fDesc(desc) {}
    bool isValid() const noexcept { return fDesc != nullptr; }
    bool isNull() const noexcept { return fDesc == nullptr; }
    std::vector<ImmutableProperty> getMemberEnds() const;
    const internal::AssociationDesc* desc() const noexcept { return fDesc; }

private:
    const internal::AssociationDesc* fDesc = nullptr;
};

class ImmutableProperty {
public:
    ImmutableProperty() noexcept = default;
    explicit ImmutableProperty(const internal::PropertyDesc* desc) noexcept : fDesc(desc) {}
    ImmutableProperty(Interface* interface, Deviant) noexcept;

    bool isValid() const noexcept { return fDesc != nullptr; }
    bool isNull() const noexcept { return fDesc == nullptr; }
    std::uint64_t identity() const noexcept;
    String getName() const;
    // Class script name + "." + property name.
    String getQualifiedName() const;
    const std::string& name() const;  // the name in UTF-8, without copying
    ImmutableClass getOwner() const;
    ImmutableType getType() const;
    std::int32_t getLower() const;
    std::int32_t getUpper() const;  // -1 = unbounded
    bool isMultiValued() const;
    bool isOrdered() const;
    bool isComposite() const;
    bool isDerived() const;
    bool isReadOnly() const { return false; }
    // Value properties: null association; containments and references: the association whose end it is.
    ImmutableAssociation getAssociation() const;
    ImmutableProperty getOpposite() const;
    Sequence<ImmutableProperty> getRedefinedProperties() const;
    Sequence<ImmutableProperty> getSubsettedProperties() const;
    bool hasExtension(const String& name) const;
    bool hasExtension(const char* name) const;

    const internal::PropertyDesc* desc() const noexcept { return fDesc; }
    Interface* getInterface() const noexcept;

private:
    const internal::PropertyDesc& checked() const;  // asserts on a null handle
    const internal::PropertyDesc* fDesc = nullptr;
};
inline bool operator==(const ImmutableProperty& a, const ImmutableProperty& b) noexcept { return a.desc() == b.desc(); }
inline bool operator!=(const ImmutableProperty& a, const ImmutableProperty& b) noexcept { return !(a == b); }
inline bool operator<(const ImmutableProperty& a, const ImmutableProperty& b) noexcept { return a.identity() < b.identity(); }

// The script name of the object's class; "Krel.ClassObject" for a null or dead handle.
String getClassName(const Object& object);
String getClassName(const ImmutableObject& object);
// The text of the object's "Name" property; empty when it has none or it is unset.
String getName(const Object& object);
String getName(const ImmutableObject& object);

// Hash functor for maps keyed by handles (by identity).
struct ObjectHash {
    std::size_t operator()(const internal::HandleBase& h) const noexcept {
        return std::hash<const void*>()(h.getInterface());
    }
};

} // namespace Krel

namespace std {
template <>
struct hash<Krel::Object> : Krel::ObjectHash {};
template <>
struct hash<Krel::ClassObject> : Krel::ObjectHash {};
template <>
struct hash<Krel::ImmutableObject> : Krel::ObjectHash {};
template <>
struct hash<Krel::ImmutableClassObject> : Krel::ObjectHash {};
template <>
struct hash<Krel::ImmutableProperty> {
    std::size_t operator()(const Krel::ImmutableProperty& p) const noexcept { return std::hash<const void*>()(p.desc()); }
};
template <>
struct hash<Krel::ImmutableType> {
    std::size_t operator()(const Krel::ImmutableType& t) const noexcept { return std::hash<const void*>()(t.desc()); }
};
template <>
struct hash<Krel::ImmutableClass> {
    std::size_t operator()(const Krel::ImmutableClass& t) const noexcept { return std::hash<const void*>()(t.desc()); }
};
} // namespace std
