#pragma once
// The values of a synchronous Korvel call: the arguments as host values, and the first output
// converted back into the native result.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "model/AddressAndType.hpp"
#include "model/Artifact.hpp"
#include "model/Slot.hpp"
#include "pelk/StdShareable.hpp"
#include "qv/Array.hpp"

namespace alm::services {

// The factory or handler itself, announced under its script name; the host takes a reference.
qvArray* toHostValue(const std::shared_ptr<pelk::factory::full::StdShareable>& object);
// An object of the artifact's own class; the artifact gains a reference when the host first sees it.
qvArray* toHostValue(const Artifact& artifact);
// A char row.
qvArray* toHostValue(const std::u16string& text);
// 1-by-n cells of slot objects and of char rows.
qvArray* toHostValue(const std::vector<Slot>& slots);
qvArray* toHostValue(const std::vector<std::u16string>& texts);

// A char array, or a one-element cell holding one; "feval returned null." for no value.
std::u16string toUString(const qvArray* value);
// One string per element of a cell (an empty cell gives none), or the one string of any other value.
std::vector<std::u16string> toUStringList(const qvArray* value);
// No value or no element: false; else the first element of a logical, char or numeric vector,
// truncated toward zero, which must then be 0 or 1.
bool toBool(const qvArray* value);
// No element: the empty artifact; else the artifact of the first object.
Artifact toArtifact(const qvArray* value);
// One record per element of a struct array, from its fields "Type", "Address", "ParentType" and
// "ParentAddress"; no element gives none, whatever the class.
std::vector<AddressAndType> toAddressAndTypes(const qvArray* value);

// The text of a field of element i of a struct array (a one-element cell is unwrapped).
std::string getStringField(const qvArray* value, std::size_t index, const char* field);
std::u16string getUStringField(const qvArray* value, std::size_t index, const char* field);

}  // namespace alm::services
