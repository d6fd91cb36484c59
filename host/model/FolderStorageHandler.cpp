/*
 * Maps caller paths to addresses inside one root folder. The path queries go through
 * relativeInside, which resolves both the root and the path on each call, compares them piece by
 * piece and returns the remainder; an empty result means outside, unresolvable or the root itself.
 * getFileAddress turns that into an exception, the two checks into false. getLabel works on the
 * address text alone.
 */
#include "model/FolderStorageHandler.hpp"

#include <algorithm>
#include <stdexcept>
#include <system_error>

#include "foundation/I18n.hpp"

namespace fs = std::filesystem;

namespace alm {
namespace {

// Resolves links of the existing part and "." and ".." everywhere; empty when that fails.
fs::path resolved(const fs::path& path) {
    std::error_code error;
    fs::path out = fs::weakly_canonical(path, error);
    if (error) return {};
    out = out.lexically_normal();
    // Drops a trailing separator, whose empty last piece would otherwise count in the comparison:
    // "/data/lib/" has one piece more than "/data/lib".
    if (!out.has_filename() && out.has_relative_path()) out = out.parent_path();
    return out;
}

}  // namespace

FolderStorageHandler::FolderStorageHandler(const std::u16string& rootFolder) : fRoot(rootFolder) {
    if (!fRoot.is_absolute())
        throw std::invalid_argument("alm::FolderStorageHandler: the root folder '" +
                                    fl::i18n::ustring_to_utf8(rootFolder) + "' is not an absolute path");
}

FolderStorageHandler::~FolderStorageHandler() = default;

fs::path FolderStorageHandler::relativeInside(const std::u16string& path) const {
    if (path.empty()) return {};
    fs::path given;
    try {
        given = fs::path(path);
    } catch (const std::exception&) {
        return {};  // text that names no path
    }
    const fs::path root = resolved(fRoot);
    const fs::path file = resolved(given.is_absolute() ? given : fRoot / given);
    if (root.empty() || file.empty()) return {};

    auto r = root.begin();
    auto f = file.begin();
    // Whole pieces are compared, not characters: with root "/data/lib", the path "/data/library/a"
    // fails at "library", while "/data/lib/src/a" leaves "src/a".
    for (; r != root.end(); ++r, ++f)
        if (f == file.end() || *f != *r) return {};
    if (f == file.end()) return {};  // the root folder itself is no file of the storage

    fs::path relative;
    for (; f != file.end(); ++f) relative /= *f;
    return relative;
}

std::u16string FolderStorageHandler::getFileAddress(const std::u16string& path) const {
    fs::path relative = relativeInside(path);
    if (relative.empty())
        throw std::invalid_argument("alm::FolderStorageHandler::getFileAddress: '" + fl::i18n::ustring_to_utf8(path) +
                                    "' lies outside the storage folder '" + fRoot.generic_string() + "'");
    return relative.generic_u16string();
}

std::u16string FolderStorageHandler::getLabel(const std::u16string& address) const {
    return fs::path(address).filename().u16string();
}

bool FolderStorageHandler::isExistingFile(const std::u16string& path) const {
    fs::path relative = relativeInside(path);
    if (relative.empty()) return false;
    std::error_code error;
    // With the error_code overload a missing or unreadable file gives false instead of a
    // filesystem exception.
    return fs::is_regular_file(resolved(fRoot) / relative, error);
}

bool FolderStorageHandler::isAddressForStorage(const std::u16string& path) const {
    return !relativeInside(path).empty();
}

}  // namespace alm
