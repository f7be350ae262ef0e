/*
 * Collects objects with their delete functions and destroys them in reverse order of registration,
 * on request or when the registry itself is destroyed.
 */
#include "Tamsk/ModuleObjectDeleter.hpp"

namespace Tamsk {

ModuleObjectDeleter& ModuleObjectDeleter::instance() {
    static ModuleObjectDeleter deleter;
    return deleter;
}

void ModuleObjectDeleter::add(void* object, void (*deleter)(void*)) {
    if (!object || !deleter) return;
    std::lock_guard<std::mutex> lock(fMutex);
    fObjects.emplace_back(object, deleter);
}

void ModuleObjectDeleter::deleteAll() {
    std::vector<std::pair<void*, void (*)(void*)>> objects;
    {
        // Swapping the list out lets the deleters run without the lock; one that calls add() would
        // otherwise deadlock.
        std::lock_guard<std::mutex> lock(fMutex);
        objects.swap(fObjects);
    }
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) it->second(it->first);
}

ModuleObjectDeleter::~ModuleObjectDeleter() { deleteAll(); }

} // namespace Tamsk
