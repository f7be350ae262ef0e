#include "HostCompare.hpp"

#include <exception>
#include <ostream>

#include "HostImport.hpp"
#include "Krel/Sequence.hpp"
#include "Tamsk/XmlReader.hpp"
#include "quarrin/arxml/matcher/Comparator.hpp"
#include "quarrin/arxml/matcher/ElementMatcher.hpp"

namespace arxmlhost {

namespace {

using mmArplatform::matcher::Comparator;
using mmArplatform::matcher::ElementMatcher;
using mmArplatform::matcher::ModificationSequence;

const char* const kRootClass = "arplatform.common.AUTOSAR";
const char* const kDomainClass = "foundation.Domain";

bool isNamed(const Krel::ClassObject& object) {
    const Krel::ImmutableProperty name = object.getMetaClass().getProperty("Name");
    return name.isValid() && object.isSet(name);
}

// The path of a named object or of the AUTOSAR root; "" for any other object.
std::string namedPath(const Krel::ClassObject& object) {
    const std::string cls = scriptClassName(object);
    if (cls == kRootClass) return "/";
    if (cls == kDomainClass || !isNamed(object)) return std::string();
    return autosarPath(object);
}

std::string objectItem(const Krel::ClassObject& object) {
    if (scriptClassName(object) == kDomainClass) return std::string("#") + kDomainClass;
    const std::string path = namedPath(object);
    if (!path.empty()) return path;
    Krel::ClassObject container = object.getContainer();
    while (container.isValid() && namedPath(container).empty() && scriptClassName(container) != kDomainClass)
        container = container.getContainer();
    const std::string at = container.isValid() ? namedPath(container) : std::string();
    return at + "#" + scriptClassName(object);
}

struct ListRow {
    const char* name;
    const ModificationSequence& (Comparator::*list)() const;
    unsigned long CompareCounts::*count;
};

const ListRow kLists[] = {
    {"modifications", &Comparator::getModifications, &CompareCounts::modifications},
    {"refModifications", &Comparator::getRefModifications, &CompareCounts::refModifications},
    {"additions", &Comparator::getAdditions, &CompareCounts::additions},
    {"refDeletions", &Comparator::getRefDeletions, &CompareCounts::refDeletions},
    {"refAdditions", &Comparator::getRefAdditions, &CompareCounts::refAdditions},
};

} // namespace

std::string compareItem(const Krel::Object& item) {
    if (item.isNull() || !item.isValid()) return "-";
    if (item.isValueObject()) return valueText(Krel::ValueObject(item));
    return objectItem(Krel::ClassObject(item));
}

CompareCounts compareDomains(const Krel::ClassObject& first, const Krel::ClassObject& second, std::ostream& out) {
    ElementMatcher matcher(first.getModel(), second.getModel());
    matcher.match();
    Comparator comparator(first, second, matcher);
    comparator.compare();
    CompareCounts counts;
    for (const ListRow& row : kLists) {
        const ModificationSequence& list = (comparator.*row.list)();
        for (unsigned long i = 0, n = list.size(); i < n; ++i) {
            const mmArplatform::matcher::Modification& record = list.at(i);
            const Krel::ImmutableProperty property = record.getParentProperty();
            out << row.name << ' ' << compareItem(record.getParent()) << ' '
                << (property.isValid() ? property.name() : std::string("-")) << ' ' << compareItem(record.getFirst())
                << ' ' << compareItem(record.getSecond()) << '\n';
        }
        counts.*row.count = list.size();
    }
    const Krel::Sequence<Krel::ClassObject> unmatched = matcher.getUnmatched();
    for (const Krel::ClassObject& object : unmatched) out << "unmatched " << compareItem(object) << '\n';
    counts.unmatched = static_cast<unsigned long>(unmatched.size());
    out << "modifications " << counts.modifications << ", refModifications " << counts.refModifications
        << ", additions " << counts.additions << ", refDeletions " << counts.refDeletions << ", refAdditions "
        << counts.refAdditions << ", unmatched " << counts.unmatched << '\n';
    return counts;
}

int compareFiles(const std::vector<std::string>& files, const ImportOne& import, std::ostream& out, std::ostream& err) {
    try {
        Krel::ClassObject domains[2];
        for (int i = 0; i < 2; ++i)
            if (!import(files.at(i), domains[i])) return 2;
        return compareDomains(domains[0], domains[1], out).none() ? 0 : 1;
    } catch (const Tamsk::XmlReaderException& e) {
        const Tamsk::Location& at = e.getLocation();
        err << at.getFileName();
        if (at.getLine() != 0) err << ":" << at.getLine();
        err << ": error: " << e.getParserMessage() << "\n";
    } catch (const std::exception& e) {
        err << "error: " << e.what() << "\n";
    }
    return 2;
}

} // namespace arxmlhost
