#pragma once
// Packages of script classes. A library adds one class-info object per class; the package owns it
// from then on and destroys it (its deleting destructor) with the package. The class object of a
// class is made on first use and defined through its class-info object.
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/Export.hpp"

namespace pelk {

class COSClass;
class COSClassInfo;

class HOST_EXPORT Package {
public:
    explicit Package(std::string name);
    ~Package();
    Package(const Package&) = delete;
    Package& operator=(const Package&) = delete;

    const std::string& getName() const { return fName; }

    // Adds a class; the package owns the object from the call on, also when the call fails.
    void addClass(COSClassInfo* info, int flags);

    std::size_t getClassCount() const;
    COSClassInfo* getClassInfo(std::size_t index) const;
    int getClassFlags(std::size_t index) const;
    // The class-info object under a short name (the one added last), or null.
    COSClassInfo* findClassInfo(const std::string& shortName) const;
    // The class object of a short name, defined on first use; null for an unknown name. A definition
    // that fails is discarded with its exception, and the next use tries again.
    COSClass* getClass(const std::string& shortName);

private:
    struct Entry;
    std::string fName;
    std::vector<Entry> fEntries;
    mutable std::recursive_mutex fMutex;
};

// The host's global package of a name, made on first use; an empty name has none (null).
HOST_EXPORT Package* omGetGlobalPackage(const char* name);

// Lookups by the full class name ("package.Class") in the global packages; null when unknown.
HOST_EXPORT COSClassInfo* findClassInfo(const std::string& className);
HOST_EXPORT COSClass* findClass(const std::string& className);

}  // namespace pelk
