/*
 * Keeps the message texts in one process-wide map and turns a message into UTF-16 text by finding
 * its template and filling in its arguments. The map starts with the built-in texts on first use;
 * addText changes it under the same mutex that format takes for its lookup. Templates and
 * arguments are combined as UTF-8, and the conversion to UTF-16 comes last.
 */
#include "foundation/MessageCatalog.hpp"

#include <map>
#include <mutex>
#include <utility>

#include "foundation/I18n.hpp"

namespace foundation::catalog {
namespace {

using Key = std::pair<std::string, std::string>;

// The texts of the catalogs that the ALM libraries raise.
std::map<Key, std::string> builtInTexts() {
    // A number in braces is a position in the message's argument list, counted from 0. In
    // FileNotExisting, {1} directly follows the full stop, so its argument needs a leading space
    // of its own to stand apart.
    return {
        {{"alm:handler_services", "InvalidServiceID"},
         "Invalid service ID '{0}'. A service ID has at least 3 characters, each a letter, a digit, '_' or ':'."},
        {{"alm:handler_services", "AlreadyExistingService"}, "A handler service for '{0}' already exists."},
        {{"alm:handler_services", "InvalidTypeName"},
         "Invalid type name '{0}'. A type name has at least 3 characters, each a letter, a digit or '_'."},
        {{"alm:handler_services", "NonUniqueListOfTypes"}, "The list of types contains the same type more than once."},
        {{"alm:handler_services", "InvalidExtension"},
         "Invalid extension '{0}'. An extension has at least 1 character, each a letter or a digit."},
        {{"alm:handler_services", "NonUniqueListOfExtensions"},
         "The list of extensions contains the same extension more than once."},
        {{"alm:handler_services", "UnsupportedType"}, "The type '{0}' is not supported by this handler service."},
        {{"alm:handler_services", "UnsupportedExtension"},
         "The extension '{0}' is not supported by this handler service."},
        {{"alm:handler_services", "UnsavedChanges"}, "The file '{0}' has unsaved changes. Save or close it first."},
        {{"alm:handler_services", "AlreadyAnalyzed"}, "The artifact has already been analyzed."},
        {{"alm:gdbmsg", "InvalidElement"}, "The {0} is not a valid element."},
        {{"alm:gdbmsg", "InvalidExternalElement"},
         "The external element '{0}' is not valid or belongs to another model."},
        {{"alm:gdbmsg", "InvalidAddressForStorage"}, "The address '{0}' does not belong to the storage '{1}'."},
        {{"alm:gdbmsg", "UniquenessConstraintViolation"}, "An element identified by '{0}' exists already."},
        {{"alm:artifacts", "FileNotExisting"}, "The file '{0}' does not exist.{1}"},
        {{"alm:artifacts", "InvalidParentArtifact"}, "The artifact '{0}' has no valid parent artifact."},
    };
}

// The texts are read and changed only while the mutex is held.
struct Catalogs {
    std::mutex mutex;
    std::map<Key, std::string> texts = builtInTexts();
};

Catalogs& catalogs() {
    // Being local, the object is built by whichever call comes first, so addText also works from
    // static initializers of other libraries, and concurrent first calls build it once.
    static Catalogs instance;
    return instance;
}

std::string argumentText(const resource_core::MsgArg& arg) {
    if (const auto* number = std::get_if<long>(&arg)) return std::to_string(*number);
    if (const auto* text = std::get_if<std::string>(&arg)) return *text;
    // The third alternative is all that remains here. It is converted because the templates are
    // filled in as UTF-8.
    return fl::i18n::ustring_to_utf8(std::get<std::u16string>(arg));
}

}  // namespace

void addText(const std::string& catalog, const std::string& key, const std::string& text) {
    auto& all = catalogs();
    std::lock_guard<std::mutex> lock(all.mutex);
    // Assignment through the index replaces an existing text, where insert would keep the old one.
    all.texts[{catalog, key}] = text;
}

std::string fillPlaceholders(const std::string& format, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(format.size());
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '{') {
            const std::size_t close = format.find('}', i + 1);
            // "{}" is ruled out, and the first non-digit after the opening brace must be the
            // closing one. At most nine digits keeps the number at or below 999999999, so
            // std::stoul cannot overflow.
            if (close != std::string::npos && close > i + 1 && close - i - 1 <= 9 &&
                format.find_first_not_of("0123456789", i + 1) == close) {
                const std::size_t index = std::stoul(format.substr(i + 1, close - i - 1));
                if (index < args.size()) {
                    // The argument goes straight to the output and isn't scanned again, so a "{0}"
                    // inside an argument stays literal. Setting i to the closing brace lets the
                    // loop's increment step past it.
                    out += args[index];
                    i = close;
                    continue;
                }
            }
        }
        // Ordinary characters and braces that form no fillable placeholder end up here:
        // "{0}/{1}/{x}" with the single argument "a" gives "a/{1}/{x}".
        out += format[i];
    }
    return out;
}

std::u16string format(const resource_core::BaseMsgID& message) {
    std::vector<std::string> args;
    args.reserve(message.getArgs().size());
    for (const auto& arg : message.getArgs()) args.push_back(argumentText(arg));

    std::string text;
    {
        // The text is copied out under the lock, since addText could replace the map's string once
        // the lock is released.
        auto& all = catalogs();
        std::lock_guard<std::mutex> lock(all.mutex);
        const auto found = all.texts.find({message.getCatalog(), message.getKey()});
        if (found != all.texts.end()) text = found->second;
    }
    // Catches a key registered with an empty text as well as an unknown one. With arguments x and
    // y the result reads "catalog:key x, y".
    if (text.empty()) {
        text = message.getCatalog() + ":" + message.getKey();
        for (std::size_t i = 0; i < args.size(); ++i) text += (i == 0 ? " " : ", ") + args[i];
        return fl::i18n::utf8_to_ustring(text);
    }
    return fl::i18n::utf8_to_ustring(fillPlaceholders(text, args));
}

}  // namespace foundation::catalog
