/*
 * Keeps the record that describes one handler service: an ID, four sets of normalised keys and a
 * flag. List setters pass through one template that checks each raw entry, stores its normal form
 * and then compares counts to find duplicates. Queries apply the same normalisation to their
 * argument before looking it up, so stored and asked-for spellings meet in one form. The throwing
 * checks are built on those queries. Copies and moves transfer the fields by hand, leaving the
 * shareable base's own state out of assignments.
 */
#include "framework/HandlerServiceMetaData.hpp"

#include "alm_utils/Extension.hpp"
#include "framework/Messages.hpp"
#include "framework/internal/Text.hpp"

namespace alm {
namespace {

// Replaces a set by the normal forms of a list; an invalid entry or a duplicate raises, leaving
// what was inserted before it.
template <class InvalidEntry, class NonUnique, class IsValid, class Normalize>
void assignList(std::set<std::string>& set, const std::vector<std::string>& entries, IsValid isValid,
                Normalize normalize) {
    // The old keys go first, because the size comparison below works only if the set holds nothing
    // but this list's keys. A refused list therefore does not bring the previous keys back. An
    // empty list is accepted and simply empties the set.
    set.clear();
    for (const auto& entry : entries) {
        // The entry is checked as given, before normalisation, and the message carries that same
        // spelling.
        if (!isValid(entry)) raise<InvalidEntry>(entry);
        set.insert(normalize(entry));
    }
    // Insertion drops repeats silently, so a shortfall in the count reveals them. For example,
    // "Text" and "TEXT" both become "text": one key against two entries, which raises. The check
    // runs after the loop, so the distinct keys are already stored by then.
    if (set.size() != entries.size()) raise<NonUnique>();
}

// File, element and task types share this rule and these two messages, so the exception type alone
// does not tell which of the three lists was refused.
void assignTypes(std::set<std::string>& set, const std::vector<std::string>& types) {
    assignList<handler_services::InvalidTypeName, handler_services::NonUniqueListOfTypes>(
        set, types, &HandlerServiceMetaData::isValidType, &lowerCase);
}

// The braces select the iterator-range constructor. Callers get the set's sorted order, not the
// order they passed in: "zip", "txt" comes back as "txt", "zip".
std::vector<std::string> toVector(const std::set<std::string>& set) { return {set.begin(), set.end()}; }

}  // namespace

// Runs no setter, so the ID can be empty here although setID would refuse an empty text.
HandlerServiceMetaData::HandlerServiceMetaData() = default;

HandlerServiceMetaData::HandlerServiceMetaData(const std::string& id, const std::vector<std::string>& fileTypes,
                                               const std::vector<std::string>& elementTypes,
                                               const std::vector<std::string>& extensions,
                                               const std::vector<std::string>& taskTypes,
                                               const bool& elementResolution) {
    // Going through the setters gives constructor arguments the same checks and normal forms as
    // later changes. The first refused argument decides which message is raised, and no object
    // results.
    setID(id);
    setFileTypes(fileTypes);
    setElementTypes(elementTypes);
    setExtensions(extensions);
    setTaskTypes(taskTypes);
    setElementResolution(elementResolution);
}

HandlerServiceMetaData::HandlerServiceMetaData(const HandlerServiceMetaData& other)
    : StdShareable(other),
      fID(other.fID),
      fFileTypes(other.fFileTypes),
      fElementTypes(other.fElementTypes),
      fExtensions(other.fExtensions),
      fTaskTypes(other.fTaskTypes),
      fElementResolution(other.fElementResolution) {}

// The base is default-constructed instead of being moved from other. The flag is a plain bool, so
// the source keeps its value while its ID and sets are emptied.
HandlerServiceMetaData::HandlerServiceMetaData(HandlerServiceMetaData&& other) noexcept
    : StdShareable(),
      fID(std::move(other.fID)),
      fFileTypes(std::move(other.fFileTypes)),
      fElementTypes(std::move(other.fElementTypes)),
      fExtensions(std::move(other.fExtensions)),
      fTaskTypes(std::move(other.fTaskTypes)),
      fElementResolution(other.fElementResolution) {
    // A moved-from record is left empty, not merely "valid but unspecified".
    other.fID.clear();
    other.fFileTypes.clear();
    other.fElementTypes.clear();
    other.fExtensions.clear();
    other.fTaskTypes.clear();
}

// The base class assignment is deliberately absent from the body: only the fields change, and this
// object's sharing state stays its own. A new field must be added here and in the other copy and
// move members by hand.
HandlerServiceMetaData& HandlerServiceMetaData::operator=(const HandlerServiceMetaData& other) {
    if (this != &other) {
        fID = other.fID;
        fFileTypes = other.fFileTypes;
        fElementTypes = other.fElementTypes;
        fExtensions = other.fExtensions;
        fTaskTypes = other.fTaskTypes;
        fElementResolution = other.fElementResolution;
    }
    return *this;
}

HandlerServiceMetaData& HandlerServiceMetaData::operator=(HandlerServiceMetaData&& other) noexcept {
    // Without this test a self-move would wipe the record, since the sets are cleared before they
    // are read.
    if (this != &other) {
        fFileTypes.clear();
        fElementTypes.clear();
        fExtensions.clear();
        fTaskTypes.clear();
        fID = std::move(other.fID);
        fFileTypes = std::move(other.fFileTypes);
        fElementTypes = std::move(other.fElementTypes);
        fExtensions = std::move(other.fExtensions);
        fTaskTypes = std::move(other.fTaskTypes);
        fElementResolution = other.fElementResolution;
        // The standard leaves moved-from strings and sets unspecified, so emptiness has to be
        // enforced explicitly.
        other.fID.clear();
        other.fFileTypes.clear();
        other.fElementTypes.clear();
        other.fExtensions.clear();
        other.fTaskTypes.clear();
    }
    return *this;
}

HandlerServiceMetaData::~HandlerServiceMetaData() = default;

int HandlerServiceMetaData::getSharingType() const { return 0; }

const char* HandlerServiceMetaData::getFullyQualifiedPelkTypeName() const { return kPelkTypeName; }

bool HandlerServiceMetaData::isValidID(const std::string& id) { return isValidIDText(id); }
bool HandlerServiceMetaData::isValidType(const std::string& type) { return isValidTypeText(type); }
bool HandlerServiceMetaData::isValidExtension(const std::string& extension) { return isValidExtensionText(extension); }

const std::string& HandlerServiceMetaData::getID() const { return fID; }

void HandlerServiceMetaData::setID(const std::string& id) {
    // The check comes before the assignment, so a refused ID changes nothing, unlike the list
    // setters.
    if (!isValidID(id)) raise<handler_services::InvalidServiceID>(id);
    fID = id;
}

std::vector<std::string> HandlerServiceMetaData::getFileTypes() const { return toVector(fFileTypes); }
std::vector<std::string> HandlerServiceMetaData::getElementTypes() const { return toVector(fElementTypes); }
std::vector<std::string> HandlerServiceMetaData::getExtensions() const { return toVector(fExtensions); }
std::vector<std::string> HandlerServiceMetaData::getTaskTypes() const { return toVector(fTaskTypes); }

void HandlerServiceMetaData::setFileTypes(const std::vector<std::string>& types) { assignTypes(fFileTypes, types); }
void HandlerServiceMetaData::setElementTypes(const std::vector<std::string>& types) {
    assignTypes(fElementTypes, types);
}
void HandlerServiceMetaData::setTaskTypes(const std::vector<std::string>& types) { assignTypes(fTaskTypes, types); }

// Entries must pass the extension check in raw form; normalisation does not rescue an entry the
// check refuses.
void HandlerServiceMetaData::setExtensions(const std::vector<std::string>& extensions) {
    assignList<handler_services::InvalidExtension, handler_services::NonUniqueListOfExtensions>(
        fExtensions, extensions, &HandlerServiceMetaData::isValidExtension, &utils::makeGenericExtension);
}

// Returns a reference to the field, so it is valid only as long as this object and shows later
// changes of the flag.
const bool& HandlerServiceMetaData::getElementResolution() const { return fElementResolution; }
void HandlerServiceMetaData::setElementResolution(const bool& elementResolution) {
    fElementResolution = elementResolution;
}

// The stored keys are lower-cased, so the argument must be too, or "Text" would miss "text". No
// validity check is made: a malformed name is just not found.
bool HandlerServiceMetaData::isFileType(const std::string& type) const {
    return fFileTypes.count(lowerCase(type)) != 0;
}
bool HandlerServiceMetaData::isElementType(const std::string& type) const {
    return fElementTypes.count(lowerCase(type)) != 0;
}
// The two lists are independent, so one type may be in both. Task types are not consulted.
bool HandlerServiceMetaData::isAnyArtifactType(const std::string& type) const {
    return isFileType(type) || isElementType(type);
}
bool HandlerServiceMetaData::isTaskType(const std::string& type) const {
    return fTaskTypes.count(lowerCase(type)) != 0;
}
// Unlike setExtensions, a query normalises without validating, which is why a leading dot is
// tolerated here.
bool HandlerServiceMetaData::isExtension(const std::string& extension) const {
    return fExtensions.count(utils::makeGenericExtension(extension)) != 0;
}

// Each of these checks delegates to its query, so the two cannot disagree about what is served.
void HandlerServiceMetaData::throwIfNotFileType(const std::string& type) const {
    if (!isFileType(type)) raise<handler_services::UnsupportedType>(type);
}
void HandlerServiceMetaData::throwIfNotElementType(const std::string& type) const {
    if (!isElementType(type)) raise<handler_services::UnsupportedType>(type);
}
void HandlerServiceMetaData::throwIfNotAnyArtifactType(const std::string& type) const {
    if (!isAnyArtifactType(type)) raise<handler_services::UnsupportedType>(type);
}
void HandlerServiceMetaData::throwIfNotTaskType(const std::string& type) const {
    if (!isTaskType(type)) raise<handler_services::UnsupportedType>(type);
}
void HandlerServiceMetaData::throwIfNotExtension(const std::string& extension) const {
    if (!isExtension(extension)) raise<handler_services::UnsupportedExtension>(extension);
}

}  // namespace alm
