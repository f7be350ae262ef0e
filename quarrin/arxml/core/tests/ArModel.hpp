#pragma once
// A small AUTOSAR model built in code for the tests: a Domain holding the AUTOSAR root "AUTOSAR",
// with helpers that create named objects in a role of a parent.
#include "Krel/Domain.hpp"
#include "Krel/Exception.hpp"
#include "Krel/Object.hpp"
#include "Velmora/metamodel/arplatform/common/AUTOSAR.hpp"
#include "Velmora/metamodel/foundation/Domain.hpp"
#include "quarrin/testing/TestSupport.hpp"

#include <string>

namespace testsupport {

struct ArModel {
    Krel::Model model = Krel::Model::create(Velmora::metamodel::foundation::Domain::MetaClass());
    Krel::ClassObject domain = model.getTopObject();
    Krel::FactoryObject factory = Krel::createFactory(
        Krel::getPackageUri(Velmora::metamodel::foundation::Domain::MetaClass()), model);
    Krel::ClassObject root;

    ArModel() {
        domain.setFromText("Name", "AUTOSAR");
        root = make("arplatform.common.AUTOSAR", domain, "RootPackage", "AUTOSAR");
    }

    // A new object of "Velmora.metamodel.<cls>", placed in `role` of `parent` (when given) and
    // named (when a name is given).
    Krel::ClassObject make(const char* cls, const Krel::ClassObject& parent = Krel::ClassObject(),
                           const char* role = nullptr, const char* name = nullptr) const {
        const Krel::ClassObject object = factory.create(std::string("Velmora.metamodel.") + cls);
        if (!object.isValid()) throw std::runtime_error(std::string("no class ") + cls);
        if (parent.isValid() && role) parent.set(role, object);
        if (name) object.setFromText("Name", name);
        return object;
    }
    Krel::ClassObject package(const Krel::ClassObject& parent, const char* name) const {
        return make("arplatform.common.Package", parent, "packagedElement", name);
    }
};

// The message of the framework assertion that f raises, or "(no assertion)".
using quarrin::testing::assertionMessage;

} // namespace testsupport
