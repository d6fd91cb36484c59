/*
 * Keeps the global map of packages and, in each package, the classes added to it. A full class
 * name is split at its last point, the package is found under the map's mutex, and the class is
 * then found under the package's own mutex, after the first lock is released. Name lookups run
 * from the newest entry back, so a class added later hides an earlier one of the same short name.
 * Looking up a class does not create a package; only omGetGlobalPackage does.
 */
#include "pelk/Package.hpp"

#include <map>

#include "pelk/COSClass.hpp"
#include "pelk/ClassInfo.hpp"

namespace pelk {

// Members are destroyed in reverse order of declaration, so the class object goes before the
// class-info object that defined it.
struct Package::Entry {
    std::unique_ptr<COSClassInfo> info;
    int flags = 0;
    std::unique_ptr<COSClass> classObject;
};

Package::Package(std::string name) : fName(std::move(name)) {}

Package::~Package() {
    // Later classes may build on earlier ones: take them down in reverse order.
    while (!fEntries.empty()) fEntries.pop_back();
}

void Package::addClass(COSClassInfo* info, int flags) {
    // Ownership is taken before the lock, so the object is freed even if locking or growing the
    // list throws.
    std::unique_ptr<COSClassInfo> owned(info);
    if (!owned) return;
    std::lock_guard<std::recursive_mutex> lock(fMutex);
    fEntries.push_back(Entry{std::move(owned), flags, nullptr});
}

std::size_t Package::getClassCount() const {
    std::lock_guard<std::recursive_mutex> lock(fMutex);
    return fEntries.size();
}

COSClassInfo* Package::getClassInfo(std::size_t index) const {
    std::lock_guard<std::recursive_mutex> lock(fMutex);
    return index < fEntries.size() ? fEntries[index].info.get() : nullptr;
}

int Package::getClassFlags(std::size_t index) const {
    std::lock_guard<std::recursive_mutex> lock(fMutex);
    return index < fEntries.size() ? fEntries[index].flags : 0;
}

COSClassInfo* Package::findClassInfo(const std::string& shortName) const {
    std::lock_guard<std::recursive_mutex> lock(fMutex);
    for (auto it = fEntries.rbegin(); it != fEntries.rend(); ++it)
        if (shortName == it->info->getName()) return it->info.get();
    return nullptr;
}

COSClass* Package::getClass(const std::string& shortName) {
    std::lock_guard<std::recursive_mutex> lock(fMutex);
    for (auto it = fEntries.rbegin(); it != fEntries.rend(); ++it) {
        if (shortName != it->info->getName()) continue;
        if (!it->classObject) {
            auto classObject = std::make_unique<COSClass>(fName + "." + shortName);
            // Runs with the package mutex held; because the mutex is recursive, a definition may
            // look up other classes of this package on the same thread. The entry is filled only
            // after this call returns.
            it->info->defineClass(*classObject);
            it->classObject = std::move(classObject);
        }
        return it->classObject.get();
    }
    return nullptr;
}

namespace {

struct GlobalPackages {
    std::mutex mutex;
    std::map<std::string, std::unique_ptr<Package>> packages;
};

GlobalPackages& globalPackages() {
    static GlobalPackages instance;  // destroyed at exit, with the class-info objects the packages own
    return instance;
}

// The returned pointer stays usable after the lock is released, because packages are not removed
// from the map before exit.
Package* existingPackage(const std::string& name) {
    auto& g = globalPackages();
    std::lock_guard<std::mutex> lock(g.mutex);
    auto it = g.packages.find(name);
    return it == g.packages.end() ? nullptr : it->second.get();
}

// Splits "package.Class" at its last point; false when there is none.
bool splitClassName(const std::string& className, std::string& package, std::string& shortName) {
    // "alm.Graph" gives "alm" and "Graph"; "a.b.C" gives "a.b" and "C".
    const auto point = className.rfind('.');
    if (point == std::string::npos) return false;
    package = className.substr(0, point);
    shortName = className.substr(point + 1);
    return true;
}

}  // namespace

Package* omGetGlobalPackage(const char* name) {
    if (name == nullptr || *name == '\0') return nullptr;
    auto& g = globalPackages();
    std::lock_guard<std::mutex> lock(g.mutex);
    // A new name first gets a null slot. If making the package throws, the slot stays null, which
    // lookups treat as unknown and the next call here fills.
    auto& package = g.packages[name];
    if (!package) package = std::make_unique<Package>(name);
    return package.get();
}

COSClassInfo* findClassInfo(const std::string& className) {
    std::string package, shortName;
    if (!splitClassName(className, package, shortName)) return nullptr;
    Package* p = existingPackage(package);
    return p ? p->findClassInfo(shortName) : nullptr;
}

COSClass* findClass(const std::string& className) {
    std::string package, shortName;
    if (!splitClassName(className, package, shortName)) return nullptr;
    Package* p = existingPackage(package);
    return p ? p->getClass(shortName) : nullptr;
}

}  // namespace pelk
