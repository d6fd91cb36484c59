#pragma once
// A map from text keys to Any values, as bundle headers and nested manifest objects are held. Its
// kind decides whether keys are compared with or without regard to case.
#include <cstddef>
#include <initializer_list>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

#include "cppmicroservices/Any.h"
#include "foundation/Export.hpp"

namespace cppmicroservices {

namespace detail {

struct HOST_EXPORT any_map_cihash {
    std::size_t operator()(const std::string& key) const;
};
struct HOST_EXPORT any_map_ciequal {
    bool operator()(const std::string& left, const std::string& right) const;
};
// Orders keys exactly, or without regard to ASCII case (as their lower-case forms compare, byte by
// byte as char).
struct HOST_EXPORT AnyMapKeyOrder {
    bool ignoreCase = false;
    bool operator()(const std::string& left, const std::string& right) const;
};

}  // namespace detail

using ordered_any_map = std::map<std::string, Any>;
using unordered_any_map = std::unordered_map<std::string, Any>;
using unordered_any_cimap = std::unordered_map<std::string, Any, detail::any_map_cihash, detail::any_map_ciequal>;

// All three kinds keep their entries in key order; the unordered kinds promise no order.
class HOST_EXPORT AnyMap {
    using Storage = std::map<std::string, Any, detail::AnyMapKeyOrder>;

public:
    enum map_type { ORDERED_MAP, UNORDERED_MAP, UNORDERED_MAP_CASEINSENSITIVE_KEYS };

    using key_type = std::string;
    using mapped_type = Any;
    using value_type = std::pair<const key_type, mapped_type>;
    using size_type = std::size_t;
    using iterator = Storage::iterator;
    using const_iterator = Storage::const_iterator;

    explicit AnyMap(map_type type);
    AnyMap(const ordered_any_map& entries);
    AnyMap(const unordered_any_map& entries);
    AnyMap(const unordered_any_cimap& entries);

    map_type GetType() const { return fType; }

    iterator begin() { return fEntries.begin(); }
    iterator end() { return fEntries.end(); }
    const_iterator begin() const { return fEntries.begin(); }
    const_iterator end() const { return fEntries.end(); }
    const_iterator cbegin() const { return fEntries.cbegin(); }
    const_iterator cend() const { return fEntries.cend(); }

    bool empty() const { return fEntries.empty(); }
    size_type size() const { return fEntries.size(); }
    size_type count(const key_type& key) const { return fEntries.count(key); }
    void clear() { fEntries.clear(); }
    size_type erase(const key_type& key) { return fEntries.erase(key); }

    // std::out_of_range when the key is missing.
    mapped_type& at(const key_type& key);
    const mapped_type& at(const key_type& key) const;
    mapped_type& operator[](const key_type& key) { return fEntries[key]; }
    mapped_type& operator[](key_type&& key) { return fEntries[std::move(key)]; }

    iterator find(const key_type& key) { return fEntries.find(key); }
    const_iterator find(const key_type& key) const { return fEntries.find(key); }
    std::pair<iterator, bool> insert(const value_type& entry) { return fEntries.insert(entry); }
    template <class... Args>
    std::pair<iterator, bool> emplace(Args&&... args) {
        return fEntries.emplace(std::forward<Args>(args)...);
    }

    bool operator==(const AnyMap& other) const;
    bool operator!=(const AnyMap& other) const { return !(*this == other); }

    // The value at a dotted key: each piece names a member of a map or, as a number (negative
    // counts from the end), an element of a std::vector<Any>. A missing member or element raises
    // std::out_of_range; a piece below a value that is neither raises std::invalid_argument.
    const mapped_type& AtCompoundKey(const key_type& key) const;
    // The same, answering defaultValue where the first form raises.
    mapped_type AtCompoundKey(const key_type& key, mapped_type defaultValue) const noexcept;

private:
    map_type fType;
    Storage fEntries;
};

using any_map = AnyMap;

}  // namespace cppmicroservices
