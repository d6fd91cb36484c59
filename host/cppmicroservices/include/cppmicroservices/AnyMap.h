#pragma once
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

/// @brief Hashes keys without regard to ASCII case, for unordered_any_cimap.
struct HOST_EXPORT any_map_cihash {
    /// @brief The hash of the key's ASCII lower-case form.
    std::size_t operator()(const std::string& key) const;
};
/// @brief Compares keys without regard to ASCII case, for unordered_any_cimap.
struct HOST_EXPORT any_map_ciequal {
    /// @brief Whether the keys are equal once ASCII letters are lower-cased.
    bool operator()(const std::string& left, const std::string& right) const;
};
/// @brief Orders keys exactly, or without regard to ASCII case (as their lower-case forms compare,
/// byte by byte as char).
struct HOST_EXPORT AnyMapKeyOrder {
    /// @brief Whether ASCII case is ignored.
    bool ignoreCase = false;
    /// @brief Whether the left key goes before the right one.
    bool operator()(const std::string& left, const std::string& right) const;
};

}  // namespace detail

/// @brief A map of Any values ordered by their keys.
using ordered_any_map = std::map<std::string, Any>;
/// @brief A hash map of Any values, with exact keys.
using unordered_any_map = std::unordered_map<std::string, Any>;
/// @brief A hash map of Any values whose keys are compared without regard to ASCII case.
using unordered_any_cimap = std::unordered_map<std::string, Any, detail::any_map_cihash, detail::any_map_ciequal>;

/// @brief A map from text keys to Any values, as bundle headers and nested manifest objects are
/// held. Its kind decides whether keys are compared with or without regard to ASCII case.
///
/// This stand-in keeps the entries of all three kinds in one ordered map: they are visited in key
/// order (for the case-insensitive kind, the order of the lower-case keys), which the unordered
/// kinds do not promise. The iterators are those of that map. It offers the members listed here,
/// a subset of the real framework's AnyMap.
class HOST_EXPORT AnyMap {
    using Storage = std::map<std::string, Any, detail::AnyMapKeyOrder>;

public:
    /// @brief The kind of a map.
    enum map_type {
        ORDERED_MAP,                        ///< Keys compared exactly, visited in key order.
        UNORDERED_MAP,                      ///< Keys compared exactly, no order promised.
        UNORDERED_MAP_CASEINSENSITIVE_KEYS  ///< Keys compared without regard to ASCII case.
    };

    /// @brief The key type, a text.
    using key_type = std::string;
    /// @brief The value type of an entry, Any.
    using mapped_type = Any;
    /// @brief An entry: its key and its value.
    using value_type = std::pair<const key_type, mapped_type>;
    /// @brief The type of counts.
    using size_type = std::size_t;
    /// @brief Visits the entries, which may be changed.
    using iterator = Storage::iterator;
    /// @brief Visits the entries, read-only.
    using const_iterator = Storage::const_iterator;

    /// @brief An empty map of the kind.
    explicit AnyMap(map_type type);
    /// @brief An ORDERED_MAP with a copy of the entries.
    AnyMap(const ordered_any_map& entries);
    /// @brief An UNORDERED_MAP with a copy of the entries.
    AnyMap(const unordered_any_map& entries);
    /// @brief An UNORDERED_MAP_CASEINSENSITIVE_KEYS with a copy of the entries.
    AnyMap(const unordered_any_cimap& entries);

    /// @brief The kind given at construction.
    map_type GetType() const { return fType; }

    /// @brief The first entry; end() for an empty map.
    iterator begin() { return fEntries.begin(); }
    /// @brief Past the last entry.
    iterator end() { return fEntries.end(); }
    /// @brief The first entry, read-only; end() for an empty map.
    const_iterator begin() const { return fEntries.begin(); }
    /// @brief Past the last entry, read-only.
    const_iterator end() const { return fEntries.end(); }
    /// @brief The first entry, read-only; cend() for an empty map.
    const_iterator cbegin() const { return fEntries.cbegin(); }
    /// @brief Past the last entry, read-only.
    const_iterator cend() const { return fEntries.cend(); }

    /// @brief Whether the map has no entry.
    bool empty() const { return fEntries.empty(); }
    /// @brief The number of entries.
    size_type size() const { return fEntries.size(); }
    /// @brief 1 when the map has the key (by its kind's rule for case), else 0.
    size_type count(const key_type& key) const { return fEntries.count(key); }
    /// @brief Removes every entry; the kind stays.
    void clear() { fEntries.clear(); }
    /// @brief Removes the entry of the key; the number removed, 0 when there is none.
    size_type erase(const key_type& key) { return fEntries.erase(key); }

    /// @brief The value of the key.
    /// @throws std::out_of_range ("Key '<key>' not found in AnyMap") when the map lacks the key.
    mapped_type& at(const key_type& key);
    /// @brief The value of the key, read-only.
    /// @throws std::out_of_range ("Key '<key>' not found in AnyMap") when the map lacks the key.
    const mapped_type& at(const key_type& key) const;
    /// @brief The value of the key; a missing key is entered with an empty Any first.
    mapped_type& operator[](const key_type& key) { return fEntries[key]; }
    /// @brief The value of the key; a missing key is moved in with an empty Any first.
    mapped_type& operator[](key_type&& key) { return fEntries[std::move(key)]; }

    /// @brief The entry of the key; end() when there is none.
    iterator find(const key_type& key) { return fEntries.find(key); }
    /// @brief The entry of the key, read-only; end() when there is none.
    const_iterator find(const key_type& key) const { return fEntries.find(key); }
    /// @brief Enters the entry unless the key is there already, whose value then stays.
    /// @return the entry of the key, and whether it was entered.
    std::pair<iterator, bool> insert(const value_type& entry) { return fEntries.insert(entry); }
    /// @brief Enters an entry made of the arguments unless its key is there already, whose value
    /// then stays.
    /// @return the entry of the key, and whether it was entered.
    template <class... Args>
    std::pair<iterator, bool> emplace(Args&&... args) {
        return fEntries.emplace(std::forward<Args>(args)...);
    }

    /// @brief Whether both have as many entries and each key of this map is found in the other (by
    /// the other's rule for case) with an equal value; the kinds themselves are not compared.
    bool operator==(const AnyMap& other) const;
    /// @brief The opposite of operator==.
    bool operator!=(const AnyMap& other) const { return !(*this == other); }

    /// @brief The value at a dotted key, for example "scr.components.0": the first piece is a key
    /// of this map, each later one names a member of an AnyMap or, as a decimal number (negative
    /// counts from the end), an element of a std::vector<Any>. Values of other types, typed maps and
    /// vectors included, are not looked into.
    /// @throws std::out_of_range for a missing member or an element beyond the list.
    /// @throws std::invalid_argument for a piece below a value that is neither an AnyMap nor a
    ///         std::vector<Any>, or below a list, a piece that is not a number.
    const mapped_type& AtCompoundKey(const key_type& key) const;
    /// @brief The value at a dotted key as the first form finds it, or defaultValue where the first
    /// form throws.
    mapped_type AtCompoundKey(const key_type& key, mapped_type defaultValue) const noexcept;

private:
    map_type fType;
    Storage fEntries;
};

/// @brief Another name of AnyMap.
using any_map = AnyMap;

}  // namespace cppmicroservices
