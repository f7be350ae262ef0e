#pragma once
// Reference count of shared records.
#include <atomic>

namespace Tamsk {

class AtomicCounter {
public:
    AtomicCounter(int value = 0) : fValue(value) {}
    // Copies take the current count (the new record is counted on its own from then on).
    AtomicCounter(const AtomicCounter& other) : fValue(other.load()) {}
    AtomicCounter& operator=(const AtomicCounter& other) {
        fValue.store(other.load());
        return *this;
    }
    AtomicCounter& operator=(int value) {
        fValue.store(value);
        return *this;
    }

    void ref() { fValue.fetch_add(1, std::memory_order_relaxed); }
    // False when the count has reached zero (the caller then deletes the record).
    bool deref() { return fValue.fetch_sub(1, std::memory_order_acq_rel) != 1; }

    int load() const { return fValue.load(std::memory_order_acquire); }
    operator int() const { return load(); }

    friend bool operator==(const AtomicCounter& a, int b) { return a.load() == b; }
    friend bool operator!=(const AtomicCounter& a, int b) { return a.load() != b; }

private:
    std::atomic<int> fValue;
};

} // namespace Tamsk
