#pragma once
// Deletes objects that live as long as the library (tables built on first use) when the library's
// statics are destroyed, newest first.
#include <mutex>
#include <utility>
#include <vector>

namespace Tamsk {

class ModuleObjectDeleter {
public:
    static ModuleObjectDeleter& instance();

    void add(void* object, void (*deleter)(void*));
    // Convenience: registers `object` to be destroyed with `delete`.
    template <class T>
    void add(T* object) {
        add(static_cast<void*>(object), [](void* p) { delete static_cast<T*>(p); });
    }

    // Deletes everything registered so far, newest first (also done at static destruction).
    void deleteAll();

    ~ModuleObjectDeleter();

private:
    ModuleObjectDeleter() = default;
    std::mutex fMutex;
    std::vector<std::pair<void*, void (*)(void*)>> fObjects;
};

} // namespace Tamsk
