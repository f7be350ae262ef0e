#pragma once
// Krel::Merger: the merge policy through which the XMI reader creates every object of an import. It
// decides under which identity objects are matched and creates those that are new.
//
// Base policy:
// - getExternalId(o): the id stored on o under the tool id ("" when none, or when the tool id is
//   empty); getMultiValuedExternalId(o): a new sequence holding that id when it is not empty.
// - createObjectImpl(model, uri, typeName, externalId):
//   1. an unknown class script name gives a null handle;
//   2. an empty externalId always gives a new object;
//   3. otherwise the object indexed under (class, externalId), if any;
//   4. otherwise a new unplaced object, indexed under (class, externalId);
//   5. when the tool id is not empty, externalId is not path-like (no "/"), not generated (does not
//      begin with "_") and the object stores no id under the tool id, the id is stored on it as
//      ExternalToolInfo(toolId, externalId).
//   Matching is by exact class. An id new to the read while the index held objects of the model
//   before it is also looked up as indexedTextOf(id), when that is not empty: an id may stand for
//   the longer text under which such an object is indexed.
// - initializeImpl(): indexes the objects already in the model (pre-order from the top object) under
//   (class, each text of getMultiValuedExternalId(object)), the first entry winning, for the eligible
//   objects only: those that store an id under the tool id, those that conform to
//   "Velmora.metamodel.foundation.NamedElement" and have a non-empty "Name", and the AUTOSAR root,
//   AUTOSAR packages and domains. teardownImpl() and abortImpl() drop the index.
//
// The reader calls initializeImpl() before the first file, teardownImpl() after the post-model
// transform, and abortImpl() when an exception leaves the read (the exception then goes on).
#include <cstddef>
#include <memory>

#include "Krel/Object.hpp"
#include "Krel/Sequence.hpp"

namespace Krel {

class Merger {
public:
    Merger(Model model, ClassObject root, String toolId);
    virtual ~Merger();
    Merger(const Merger&) = delete;
    Merger& operator=(const Merger&) = delete;

    const String& getToolId() const noexcept;
    const Model& getModel() const noexcept;
    const ClassObject& getRoot() const noexcept;

    virtual String getExternalId(ClassObject object);
    virtual Sequence<String> getMultiValuedExternalId(ClassObject object);
    virtual void initializeImpl();
    virtual void teardownImpl();
    virtual void abortImpl();
    virtual ClassObject createObjectImpl(Model model, const String& elementTypeNsUri, const String& elementTypeName,
                                         const String& externalId);

    // Creates or matches an object (createObjectImpl).
    ClassObject createObject(Model model, const String& typeUri, const String& typeName, const String& externalId);
    // Says that createObject with this external id comes next, so that the index's memory for it
    // is fetched meanwhile. Changes nothing else.
    void expectExternalId(const String& externalId) noexcept;
    // Says that about `count` more objects with an external id are to come (an estimate), so that
    // the index makes room for them at once. Changes nothing else.
    void expectObjects(std::size_t count);
    // Sets a value property from text, converted by the property's type (multi-valued: appended). A
    // text that does not convert leaves the property as it was, with a warning in the log. A text
    // given to move goes into the value itself, unless the merger has a shared text of it.
    void setProperty(const ClassObject& object, const ImmutableProperty& property, String text);
    // Sets an object property: single-valued replaced, multi-valued appended (once); a containment
    // moves the target into the object.
    void setProperty(const ClassObject& object, const ImmutableProperty& property, const ClassObject& target);
    // Sets any value; a null value unsets a single-valued property and is ignored for a multi-valued one.
    void setProperty(const ClassObject& object, const ImmutableProperty& property, const Object& value);

protected:
    // Whether an id holds a '/', that is, is a path and no UUID.
    static bool isPathId(const String& externalId) noexcept;
    // Whether the object the last createObjectImpl of this class gave back was made by it, not
    // matched: such an object has no external tool information yet.
    bool lastCreatedFresh() const noexcept;
    // The text an id stands for, under which an object of the model before the read is indexed;
    // empty (the base policy's answer) when the id is that text itself.
    virtual String indexedTextOf(const String& externalId);
    // The object indexed under (class, id); null when none. For subclasses that match by more.
    ClassObject findIndexed(const ImmutableClass& cls, const String& externalId) const;
    // Indexes object under (its class, id) unless an entry exists.
    void addToIndex(const ClassObject& object, const String& externalId);
    // Empties the index as teardownImpl does, but hands its ids and tables back instead of freeing
    // them: the objects are let go here, so that what is returned holds memory alone and may be
    // freed on any thread (an import's index holds an id for most elements it read). Null when the
    // holder cannot be made: the index is then emptied here.
    std::shared_ptr<void> takeIndex() noexcept;

private:
    struct Impl;
    std::unique_ptr<Impl> fImpl;
};

} // namespace Krel
