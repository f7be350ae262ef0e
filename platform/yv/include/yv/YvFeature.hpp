#pragma once
// Named feature switches, registered in a process-wide table. Every switch starts off; tests and
// hosts turn them on with set().
#include <atomic>
#include <string>

class YvFeature;

// Called after set() changed the state of a switch.
typedef void (*YvFeatureChangeCallback)(YvFeature& feature, bool isOn);

class YvFeature {
public:
    // The two integers (an id and a flag word in the host's feature table) are kept, not
    // interpreted. A name already registered keeps its first switch; find() returns that one.
    YvFeature(const char* name, const char* description, const char* sourceFile, const char* owner, int id,
              int flags, YvFeatureChangeCallback onChange);
    ~YvFeature();
    YvFeature(const YvFeature&) = delete;
    YvFeature& operator=(const YvFeature&) = delete;

    bool isOn() const { return fOn.load(std::memory_order_relaxed); }
    void set(bool on);

    const std::string& name() const { return fName; }
    const std::string& description() const { return fDescription; }
    const std::string& sourceFile() const { return fSourceFile; }
    const std::string& owner() const { return fOwner; }
    int id() const { return fId; }
    int flags() const { return fFlags; }

    // The registered switch of that name, or null.
    static YvFeature* find(const std::string& name);

private:
    std::string fName, fDescription, fSourceFile, fOwner;
    int fId, fFlags;
    YvFeatureChangeCallback fOnChange;
    std::atomic<bool> fOn{false};
};
