// The AUTOSAR 4.0 import of one file, as arxml-host import calls the library: the root chooses the
// reader, the file is imported into a fresh domain and the summary walks what was made.
#include <cstddef>
#include <cstdint>

#include "FuzzInput.hpp"
#include "HostImport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quarrinfuzz::writeInput(data, size);
    quarrinfuzz::runGuarded([](const std::string& file) {
        const Krel::ClassObject domain = quarrinfuzz::importAutosar4(file);
        if (domain.isValid()) (void)arxmlhost::summary(domain);
    });
    return 0;
}
