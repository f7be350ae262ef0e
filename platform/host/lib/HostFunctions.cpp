// The registry of host functions and calls by name.
#include "ervask/inCallByName.hpp"
#include "zq/Array.hpp"

#include <map>
#include <stdexcept>

namespace zq {
namespace detail {
// Defined with the default functions.
void addDefaultHostFunctions(std::map<std::string, HostFunction>& registry);
} // namespace detail

namespace {

std::map<std::string, HostFunction>& registry() {
    // Filled on the first call, so registration works even from the constructors of other static
    // objects.
    static std::map<std::string, HostFunction> functions = [] {
        std::map<std::string, HostFunction> initial;
        detail::addDefaultHostFunctions(initial);
        return initial;
    }();
    return functions;
}

} // namespace

HostFunction registerHostFunction(const std::string& name, HostFunction function) {
    auto& functions = registry();
    HostFunction previous;
    auto it = functions.find(name);
    if (it != functions.end()) {
        previous = std::move(it->second);
        functions.erase(it);
    }
    // An empty function only removes the name. Passing the returned value back therefore restores
    // the earlier state, also when nothing was registered before.
    if (function) functions.emplace(name, std::move(function));
    return previous;
}

bool hasHostFunction(const std::string& name) { return registry().count(name) != 0; }

std::vector<std::string> defaultHostFunctionNames() {
    // Built afresh, so replaced or removed registrations do not change the answer. The map yields
    // the names in sorted order.
    std::map<std::string, HostFunction> initial;
    detail::addDefaultHostFunctions(initial);
    std::vector<std::string> names;
    for (const auto& entry : initial) names.push_back(entry.first);
    return names;
}

namespace testing {

void setHostFunction(const std::string& name, HostFunction function) { registerHostFunction(name, std::move(function)); }

void resetHostFunctions() {
    auto& functions = registry();
    functions.clear();
    detail::addDefaultHostFunctions(functions);
}

} // namespace testing
} // namespace zq

void inCallByName(int outputCount, zqArray_tag** outputs, int inputCount, zqArray_tag** inputs,
                  const char* functionName) {
    const std::string name = functionName ? functionName : "";
    // A negative count or a null array counts as no arguments, so the loops below do not touch it.
    if (outputCount < 0 || (outputCount > 0 && !outputs)) outputCount = 0;
    if (inputCount < 0 || (inputCount > 0 && !inputs)) inputCount = 0;
    // Done before the lookup, so the outputs are null even for an undefined name, and the cleanup
    // below meets either null or an array the function stored.
    for (int i = 0; i < outputCount; ++i) outputs[i] = nullptr;

    auto& functions = zq::registry();
    auto it = functions.find(name);
    if (it == functions.end()) throw std::runtime_error("Undefined function '" + name + "'");
    // A copy, so that a function that re-registers itself while running stays alive.
    const zq::HostFunction function = it->second;
    try {
        function(outputCount, outputs, inputCount, inputs);
    } catch (...) {
        // Outputs stored before the failure are freed and reset, so after an exception the caller
        // owns nothing.
        for (int i = 0; i < outputCount; ++i) {
            zqDestroyArray(outputs[i]);
            outputs[i] = nullptr;
        }
        throw;
    }
}
