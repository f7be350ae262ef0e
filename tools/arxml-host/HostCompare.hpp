#pragma once
// The host side of a model comparison: match two imported models, compare their Domain objects and
// report every record, one a line, then the second-model objects that no pair claimed.
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "Krel/Object.hpp"

namespace arxmlhost {

// The numbers of records per list, and of unmatched second-model objects.
struct CompareCounts {
    unsigned long modifications = 0;
    unsigned long refModifications = 0;
    unsigned long additions = 0;
    unsigned long refDeletions = 0;
    unsigned long refAdditions = 0;
    unsigned long unmatched = 0;
    bool none() const {
        return modifications + refModifications + additions + refDeletions + refAdditions + unmatched == 0;
    }
};

// An object of a compared model as a record shows it: a named object as its path from the AUTOSAR
// root ("/A/B", the root itself "/"); an unnamed one as the path of its nearest named container, "#"
// and its class ("/A/B#arplatform.documentation.MultiLanguageLongName"; the Domain
// "#foundation.Domain"); a value as the dump shows values; a null handle as "-".
std::string compareItem(const Krel::Object& item);

// Matches the models of the two domains and compares the domains. Writes one line per record —
// "<list> <parent> <property> <first> <second>", the lists in the order modifications,
// refModifications, additions, refDeletions, refAdditions — then "unmatched <object>" per unmatched
// second-model object, then the line of counts.
CompareCounts compareDomains(const Krel::ClassObject& first, const Krel::ClassObject& second, std::ostream& out);

// Imports one file into a fresh domain (false, with the reason written, when it cannot).
using ImportOne = std::function<bool(const std::string& file, Krel::ClassObject& domain)>;

// `arxml-host compare [--no-uuid] FIRST SECOND`: each file into a domain of its own, then
// compareDomains. Exit status as for diff: 0 when every count is 0, 1 otherwise, 2 when a file cannot
// be imported or the comparison fails.
int compareFiles(const std::vector<std::string>& files, const ImportOne& import, std::ostream& out, std::ostream& err);

} // namespace arxmlhost
