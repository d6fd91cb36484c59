#include "pelk/InternedName.hpp"

#include <mutex>
#include <unordered_set>

namespace pelk {
namespace {

struct Names {
    std::mutex mutex;
    std::unordered_set<std::string> texts;  // node-based: element addresses stay put
};

Names& names() {
    static Names* instance = new Names;  // never destroyed: names are used until the process ends
    return *instance;
}

}  // namespace

InternedName internal_makeInterned(const std::string& text) {
    auto& n = names();
    std::lock_guard<std::mutex> lock(n.mutex);
    return InternedName(&*n.texts.insert(text).first);
}

InternedName::InternedName() : InternedName(internal::makeInterned(std::string())) {}

namespace internal {
InternedName makeInterned(const std::string& text) { return internal_makeInterned(text); }
InternedName makeInterned(const char* text) { return internal_makeInterned(text ? std::string(text) : std::string()); }
}  // namespace internal

}  // namespace pelk
