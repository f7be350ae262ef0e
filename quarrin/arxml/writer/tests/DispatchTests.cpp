// Dispatch through the family tables and the writers' fallbacks.
#include <gtest/gtest.h>

#include "Krel/Log.hpp"
#include "Krel/Serializer/XmiWriter.hpp"
#include "Velmora/metamodel/types/Boolean.hpp"
#include "Velmora/metamodel/types/ConstantSpecification.hpp"
#include "Velmora/metamodel/types/Integer.hpp"
#include "WriterTestSupport.hpp"
#include "arxml/writer4/ArxmlWriteTransformer4p0.hpp"
#include "quarrin/arxml/ArxmlExporter.hpp"

namespace writertest {
namespace {

using mmArplatform::Transforms::ArxmlWriteTransformer4p0;
namespace types = mm::types;

// Records which family writer each object reaches.
template <class Base>
class FamilyWriter : public Base {
public:
    using Base::writeAutosarBhv;
    using Base::writeAutosarConst;
    using Base::writeAutosarInterface;
    using Base::writeAutosarType;

    // The lists given to TableOf decide which classes a family takes; a class left out finds no
    // writer there, even though the using declarations keep the base overloads visible. Integer is
    // put in the Type, Interface and Const lists on purpose, so a wrong order of families shows up
    // as a different entry in calls.
    FamilyWriter() {
        using W = FamilyWriter;
        this->fTypeTable = ArxmlWriteTransformerBase::TableOf<W, typename Base::WriteAutosarTypeInvoker,
                                                              types::Integer>::table();
        // This gives the release-3.1.4 writer an Interface table too, which it lacks on its own,
        // so both bases can run through the same cases.
        this->fInterfaceTable = ArxmlWriteTransformerBase::TableOf<W, typename Base::WriteAutosarInterfaceInvoker,
                                                                   Krel::ClassObject, types::Integer>::table();
        this->fBhvTable =
            ArxmlWriteTransformerBase::TableOf<W, typename Base::WriteAutosarBhvInvoker, types::Boolean>::table();
        this->fConstTable = ArxmlWriteTransformerBase::TableOf<W, typename Base::WriteAutosarConstInvoker,
                                                               types::Integer, types::ConstantSpecification>::table();
    }
    // The role goes into the entry so that tests can see it passed through unchanged: role R gives
    // "Type R", an empty role gives "Type " with the trailing space.
    void writeAutosarType(const types::Integer&, const Context&, const Krel::String& role) {
        calls.push_back("Type " + role.to_string());
    }
    void writeAutosarInterface(const types::Integer&, const Context&, const Krel::String&) {
        calls.push_back("Interface");
    }
    void writeAutosarConst(const types::Integer&, const Context&, const Krel::String&) { calls.push_back("Const"); }
    void writeAutosarConst(const types::ConstantSpecification&, const Context&, const Krel::String&) {
        calls.push_back("Const ConstantSpecification");
    }
    // A writer that reaches a catch-all of another family inside it.
    void writeAutosarBhv(const types::Boolean& object, const Context& parent, const Krel::String& role) {
        // The entry is made before the nested visit because that visit can leave this method by an
        // exception.
        calls.push_back("Bhv");
        this->writeAutosarPortVisit(object, parent, role);
    }

    // Entries are added in call order and are not cleared, so a test that compares the whole
    // vector needs a new writer for each object.
    std::vector<std::string> calls;
};

// The members are initialised in the order they are declared: the model first, then the package
// made in it, then the elements made in that package. Moving one above what it uses would read an
// object that does not exist yet.
class Dispatch : public ::testing::Test {
protected:
    ArModel m;
    Krel::ClassObject pkg = m.package(m.root, "Pkg");
    Krel::ClassObject integer = m.element(pkg, "types.Integer", "Int");
    Krel::ClassObject boolean = m.element(pkg, "types.Boolean", "Bool");
    Krel::ClassObject constant = m.element(pkg, "types.ConstantSpecification", "Const");
    // No list in FamilyWriter names Unit, which makes it the object that falls through every
    // family there. The AUTOSAR 4.0 writer's own Type table does handle it.
    Krel::ClassObject unit = m.element(pkg, "types.Unit", "Unit");
};

// Comparing the whole vector also proves that the search stops: a second family called for Integer
// would add "Interface" or "Const" after "Type R".
TEST_F(Dispatch, Fallback_FirstFamilyWithAWriterWinsInEachSchemasOrder) {
    struct Case {
        const char* what;
        Krel::ClassObject object;
        std::vector<std::string> schema3, schema4;
    };
    const Case cases[] = {
        // Type comes first in both orders; the later Const family is not tried.
        {"Integer", integer, {"Type R"}, {"Type R"}},
        {"ConstantSpecification", constant, {"Const ConstantSpecification"}, {"Const ConstantSpecification"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FamilyWriter<ArxmlWriteTransformer> schema3;
        schema3.writeAutosarVisit(c.object, Context(), Krel::String(u"R"));
        EXPECT_EQ(schema3.calls, c.schema3);
        FamilyWriter<ArxmlWriteTransformer4p0> schema4;
        schema4.writeAutosarVisit(c.object, Context(), Krel::String(u"R"));
        EXPECT_EQ(schema4.calls, c.schema4);
    }
}

// The dispatch happens as a side effect of the call. The returned sequence stays empty, so the
// recorded call is the evidence that the object reached a writer.
TEST_F(Dispatch, Creator_DispatchesThroughTheAutosarTableAndReturnsAnEmptySequence) {
    FamilyWriter<ArxmlWriteTransformer> writer;
    Krel::Serializer::VisitableContext unused;
    EXPECT_TRUE(writer.contextSequenceCreator(Krel::ImmutableClassObject(integer), unused).empty());
    EXPECT_EQ(writer.calls, std::vector<std::string>{"Type "});  // the empty role
}

TEST_F(Dispatch, Fallback_LogsAndSkipsWhatNoFamilyWrites) {
    // The writer is held through the release-3.1.4 base class for both schemas. The tables set in
    // the FamilyWriter constructor are stored in the object, so they still apply.
    for (const bool schema4 : {false, true}) {
        SCOPED_TRACE(schema4);
        Krel::testing::LogCapture log;
        std::unique_ptr<ArxmlWriteTransformer> writer;
        if (schema4)
            writer.reset(new FamilyWriter<ArxmlWriteTransformer4p0>);
        else
            writer.reset(new FamilyWriter<ArxmlWriteTransformer>);
        // Unit is in none of the lists. Boolean is in the Bhv list, so its writer is entered,
        // fails in the nested Port visit, and the object still ends up as skipped.
        writer->writeAutosarVisit(unit, Context(), Krel::String());
        // A NoSuchVisitable from a catch-all inside a family's writer moves on to the next family.
        writer->writeAutosarVisit(boolean, Context(), Krel::String());
        // One line per object is expected, so the failure nested in the Boolean writer must not be
        // logged on its own.
        EXPECT_EQ(log.texts(Krel::LogError),
                  (std::vector<std::string>{"writeAutosar skipping element of meta-class: Unit",
                                            "writeAutosar skipping element of meta-class: Boolean"}));
    }
}

// A missing table differs from a table that lacks a class: asking for the missing family raises an
// assertion, while an unhandled class is logged and skipped by writeAutosarVisit.
TEST_F(Dispatch, Tables_Schema3HasNoInterfaceFamilySchema4HasAllEight) {
    ArxmlWriteTransformer schema3;
    EXPECT_EQ(schema3.getInterfaceTable(), nullptr);
    EXPECT_EQ(assertionMessage([&] { schema3.writeAutosarInterfaceVisit(integer, Context(), Krel::String()); }),
              "This writer has no dispatch table for the family");

    // Two writers of one class are needed to show that they return the same table pointer.
    ArxmlWriteTransformer4p0 first, second;
    for (const ArxmlWriteTransformerBase* w : {&first, &second}) {
        for (const auto* table : {w->getAutosarTable(), w->getPortTable(), w->getInterfaceTable(),
                                  w->getCompositionTable(), w->getTypeTable(), w->getBhvTable(), w->getIRefTable(),
                                  w->getConstTable()})
            EXPECT_NE(table, nullptr);
    }
    // Built once, shared by every writer of the class, and not the release-3.1.4 ones.
    EXPECT_EQ(first.getTypeTable(), second.getTypeTable());
    EXPECT_NE(first.getAutosarTable(), schema3.getAutosarTable());
}

TEST_F(Dispatch, Tables_AnswerWhetherTheirFamilyWritesAClass) {
    ArxmlWriteTransformer4p0 writer;
    Krel::ClassObject composition = m.element(pkg, "arplatform.composition.CompositionComponent", "Comp");
    struct Case {
        const char* what;
        const ArxmlWriteTransformerBase::DispatchTable* table;
        Krel::ClassObject object;
        bool writes;
    };
    const Case cases[] = {
        {"Type writes Integer", writer.getTypeTable(), integer, true},
        {"Type writes Unit", writer.getTypeTable(), unit, true},
        {"Type does not write a composition", writer.getTypeTable(), composition, false},
        {"Composition writes a composition", writer.getCompositionTable(), composition, true},
        {"Const writes ConstantSpecification", writer.getConstTable(), constant, true},
        {"Const does not write a package", writer.getConstTable(), pkg, false},
        {"IRef does not write Integer", writer.getIRefTable(), integer, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.table->handles(c.object), c.writes);
    }
}

// A null object is treated as a caller's mistake and raises an assertion, rather than being logged
// and skipped as an unknown class is.
TEST_F(Dispatch, NullObject_RaisesTheVisitationAssertion) {
    ArxmlWriteTransformer writer;
    EXPECT_EQ(assertionMessage([&] { writer.writeAutosarVisit(Krel::ClassObject(), Context(), Krel::String()); }),
              "Visitation on null object");
}

TEST_F(Dispatch, Domain_EmptyWritesNothingTwoRootsFail) {
    TempDir dir;
    {
        // The root is destroyed in a separate model, so the fixture's model keeps its root for the
        // second half, where another one is added to it.
        ArModel empty;
        empty.root.destroy();
        mmArplatform::ArxmlExporter exporter(false);
        Krel::Serializer::XmiWriterFactory factory;
        EXPECT_FALSE(exporter.write(empty.model, dir.upath("empty.arxml"), factory));
    }
    // The fixture already has one root package, so this makes two in the domain. That raises the
    // assertion, whereas a domain with none made write return false.
    m.make("arplatform.common.AUTOSAR", m.domain, "RootPackage", "Second");
    mmArplatform::ArxmlExporter exporter(false);
    Krel::Serializer::XmiWriterFactory factory;
    EXPECT_EQ(assertionMessage([&] { exporter.write(m.model, dir.upath("two.arxml"), factory); }),
              "Domain doesn't contain an AUTOSAR RootPackage");
    // Both exports were aimed at this folder, so the one check covers the empty domain and the
    // failed one.
    EXPECT_TRUE(dir.files().empty());
}

} // namespace
} // namespace writertest
