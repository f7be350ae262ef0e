/*
 * Keeps a name-to-switch table that constructors fill, destructors clear and find() reads, all
 * under one mutex. The table holds plain pointers and owns no switch, so a found pointer is good
 * only while that switch lives. Changing a switch bypasses the table and its lock.
 */
#include "yv/YvFeature.hpp"

#include <map>
#include <mutex>

namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::string, YvFeature*> features;
};

// Built on first use, so switches defined by other libraries' static initialisers register safely.
Registry& registry() {
    static Registry* r = new Registry; // never destroyed: switches may unregister during exit
    return *r;
}

std::string text(const char* s) { return s ? std::string(s) : std::string(); }

} // namespace

YvFeature::YvFeature(const char* name, const char* description, const char* sourceFile, const char* owner, int id,
                     int flags, YvFeatureChangeCallback onChange)
    : fName(text(name)), fDescription(text(description)), fSourceFile(text(sourceFile)), fOwner(text(owner)),
      fId(id), fFlags(flags), fOnChange(onChange) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // emplace leaves an existing entry in place, so a later switch of the same name works but
    // cannot be found.
    r.features.emplace(fName, this);
}

YvFeature::~YvFeature() {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.features.find(fName);
    // The pointer comparison stops a duplicate from removing the first switch's entry.
    if (it != r.features.end() && it->second == this) r.features.erase(it);
}

void YvFeature::set(bool on) {
    // exchange gives the old state atomically, so repeating the same value triggers no callback.
    const bool was = fOn.exchange(on);
    if (was != on && fOnChange) fOnChange(*this, on);
}

YvFeature* YvFeature::find(const std::string& name) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.features.find(name);
    return it == r.features.end() ? nullptr : it->second;
}
