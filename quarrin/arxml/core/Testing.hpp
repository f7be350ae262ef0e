#pragma once
// Test seams of the core services: replace the host interface object and the random source for
// the lifetime of a scope. Production code never uses them.
#include <cstdint>
#include <functional>
#include <memory>

#include "quarrin/arxml/Utils.hpp"

namespace mmArplatform {
namespace testing {

// Makes `replacement` the active host interface; the previous one is active again afterwards.
class ScopedTarvoInterface {
public:
    explicit ScopedTarvoInterface(std::unique_ptr<TarvoInterface> replacement);
    ~ScopedTarvoInterface();
    ScopedTarvoInterface(const ScopedTarvoInterface&) = delete;
    ScopedTarvoInterface& operator=(const ScopedTarvoInterface&) = delete;
    // The object that is active now (the replacement while this scope lives).
    static TarvoInterface* active();

private:
    std::unique_ptr<TarvoInterface> fPrevious;
};

// Utils::random draws its seed from `seeds` instead of the random device while this scope lives.
class ScopedRandomSeeds {
public:
    explicit ScopedRandomSeeds(std::function<std::uint32_t()> seeds);
    ~ScopedRandomSeeds();
    ScopedRandomSeeds(const ScopedRandomSeeds&) = delete;
    ScopedRandomSeeds& operator=(const ScopedRandomSeeds&) = delete;

private:
    std::function<std::uint32_t()> fPrevious;
};

} // namespace testing
} // namespace mmArplatform
