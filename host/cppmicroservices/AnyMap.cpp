/*
 * Compares and hashes text keys with or without regard to ASCII case, builds the map kinds on one
 * sorted tree, and resolves dotted keys through nested values. A map's kind is turned into its key
 * order at construction, so lookups follow it without testing the kind again. A dotted lookup
 * starts with at on this map, then steps piece by piece into nested maps and lists.
 */
#include "cppmicroservices/AnyMap.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace cppmicroservices {
namespace detail {
namespace {

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Compares the texts as their ASCII lower-case forms would compare character by character
// (negative, zero, positive). Runs of equal bytes are skipped eight at a time, since keys mostly
// differ from each other after a long common prefix and seldom in case alone.
int compareIgnoringCase(const std::string& left, const std::string& right) {
    const char* a = left.data();
    const char* b = right.data();
    const std::size_t n = std::min(left.size(), right.size());
    std::size_t i = 0;
    while (i < n) {
        // A block is read only while eight bytes remain in both texts. One that differs falls
        // through to the single-byte step, and the next round tries a block again from one byte
        // further.
        if (i + 8 <= n) {
            std::uint64_t x, y;
            std::memcpy(&x, a + i, 8);
            std::memcpy(&y, b + i, 8);
            if (x == y) {
                i += 8;
                continue;
            }
        }
        if (a[i] != b[i]) {
            const char la = lowerAscii(a[i]), lb = lowerAscii(b[i]);
            if (la != lb) return la < lb ? -1 : 1;
        }
        ++i;
    }
    // The shared length matches apart from case here, so the shorter text sorts first: "ab" comes
    // before "ABC".
    return left.size() == right.size() ? 0 : left.size() < right.size() ? -1 : 1;
}

// One piece of a dotted key below a value: a member of a map or an element of a list.
const Any& piece(const Any& value, const std::string& parent, const std::string& key) {
    if (value.Type() == typeid(AnyMap)) return ref_any_cast<AnyMap>(value).at(key);
    if (value.Type() == typeid(std::vector<Any>)) {
        const auto& list = ref_any_cast<std::vector<Any>>(value);
        std::size_t used = 0;
        // stoll stops at the first character that is no digit, so used tells "12" from "12x"; text
        // without a leading number makes it throw by itself.
        const long long index = std::stoll(key, &used);
        if (used != key.size()) throw std::invalid_argument("Invalid list index '" + key + "' in dotted get");
        const long long size = static_cast<long long>(list.size());
        // In a list of three, -1 becomes position 2, while -4 becomes -1 and is rejected below.
        const long long position = index < 0 ? size + index : index;
        if (position < 0 || position >= size) throw std::out_of_range("List index '" + key + "' out of range");
        return list[static_cast<std::size_t>(position)];
    }
    throw std::invalid_argument("Unsupported Any type at '" + parent + "' for dotted get");
}

}  // namespace

// Must fold case just as any_map_ciequal does: keys equal there need the same hash, or an
// unordered map would miss them.
std::size_t any_map_cihash::operator()(const std::string& key) const {
    std::string lower(key);
    std::transform(lower.begin(), lower.end(), lower.begin(), lowerAscii);
    return std::hash<std::string>()(lower);
}

bool any_map_ciequal::operator()(const std::string& left, const std::string& right) const {
    return left.size() == right.size() && compareIgnoringCase(left, right) == 0;
}

bool AnyMapKeyOrder::operator()(const std::string& left, const std::string& right) const {
    return ignoreCase ? compareIgnoringCase(left, right) < 0 : left < right;
}

}  // namespace detail

AnyMap::AnyMap(map_type type)
    : fType(type), fEntries(detail::AnyMapKeyOrder{type == UNORDERED_MAP_CASEINSENSITIVE_KEYS}) {}

AnyMap::AnyMap(const ordered_any_map& entries) : AnyMap(ORDERED_MAP) {
    fEntries.insert(entries.begin(), entries.end());
}

AnyMap::AnyMap(const unordered_any_map& entries) : AnyMap(UNORDERED_MAP) {
    fEntries.insert(entries.begin(), entries.end());
}

AnyMap::AnyMap(const unordered_any_cimap& entries) : AnyMap(UNORDERED_MAP_CASEINSENSITIVE_KEYS) {
    fEntries.insert(entries.begin(), entries.end());
}

Any& AnyMap::at(const key_type& key) {
    auto it = fEntries.find(key);
    if (it == fEntries.end()) throw std::out_of_range("Key '" + key + "' not found in AnyMap");
    return it->second;
}

const Any& AnyMap::at(const key_type& key) const { return const_cast<AnyMap*>(this)->at(key); }

bool AnyMap::operator==(const AnyMap& other) const {
    if (size() != other.size()) return false;
    for (const auto& [key, value] : fEntries) {
        auto it = other.fEntries.find(key);
        if (it == other.fEntries.end() || !(it->second == value)) return false;
    }
    return true;
}

const Any& AnyMap::AtCompoundKey(const key_type& key) const {
    std::size_t start = 0;
    std::size_t dot = key.find('.');
    // For "a.b.-1" this looks up "a"; the loop then takes "b" below parent "a" and "-1" below
    // parent "b". The text is cut at every dot, so a member whose own name contains a dot is not
    // found here.
    const Any* value = &at(key.substr(0, dot));
    while (dot != key_type::npos) {
        const std::string parent = key.substr(start, dot - start);
        start = dot + 1;
        dot = key.find('.', start);
        value = &detail::piece(*value, parent, key.substr(start, dot == key_type::npos ? dot : dot - start));
    }
    return *value;
}

Any AnyMap::AtCompoundKey(const key_type& key, mapped_type defaultValue) const noexcept {
    try {
        // The copy is made inside the try block, so a failure while copying also yields
        // defaultValue.
        return AtCompoundKey(key);
    } catch (...) {
        return defaultValue;
    }
}

}  // namespace cppmicroservices
