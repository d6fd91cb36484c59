#pragma once
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/Export.hpp"

/// @brief The host's class-object system: packages, classes and script objects of Korvel.
namespace pelk {

class COSClass;
class COSClassInfo;

/// @brief Packages of script classes.
///
/// A library adds one class-info object per class; the package owns it from then on and destroys it
/// (its deleting destructor) with the package. The class object of a class is made on first use and
/// defined through its class-info object. A package may be used from any thread.
class HOST_EXPORT Package {
public:
    /// @brief An empty package of a name, such as "alm".
    explicit Package(std::string name);
    /// @brief Destroys the classes, the last added first.
    ~Package();
    Package(const Package&) = delete;
    Package& operator=(const Package&) = delete;

    /// @brief The package's name.
    const std::string& getName() const { return fName; }

    /// @brief Adds a class with the host's class flags; the package owns the object from the call
    /// on, also when the call fails. Null adds nothing.
    void addClass(COSClassInfo* info, int flags);

    /// @brief The number of classes added.
    std::size_t getClassCount() const;
    /// @brief The class-info object added at an index, or null past the end.
    COSClassInfo* getClassInfo(std::size_t index) const;
    /// @brief The flags of the class added at an index, or 0 past the end.
    int getClassFlags(std::size_t index) const;
    /// @brief The class-info object under a short name (the one added last), or null.
    COSClassInfo* findClassInfo(const std::string& shortName) const;
    /// @brief The class object of a short name, defined on first use; null for an unknown name. A
    /// definition that fails is discarded with its exception, and the next use tries again.
    COSClass* getClass(const std::string& shortName);

private:
    struct Entry;
    std::string fName;
    std::vector<Entry> fEntries;
    mutable std::recursive_mutex fMutex;
};

/// @brief The host's global package of a name, made on first use; an empty name has none (null).
HOST_EXPORT Package* omGetGlobalPackage(const char* name);

/// @brief The class-info object of a full class name ("package.Class") in the global packages;
/// null when unknown.
HOST_EXPORT COSClassInfo* findClassInfo(const std::string& className);
/// @brief The class object of a full class name in the global packages, defined on first use
/// (Package::getClass); null when unknown.
HOST_EXPORT COSClass* findClass(const std::string& className);

}  // namespace pelk
