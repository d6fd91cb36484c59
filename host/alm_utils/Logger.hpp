#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "foundation/Export.hpp"

/// @brief The ALM libraries' utilities: logging and the extension normal form.
namespace alm::utils {

/// @brief The levels of log entries. The names are prefixed, so that user code compiled with
/// -DDEBUG or -DERROR still includes this header.
enum LogLevel : int { kDebug = 1, kInfo = 2, kWarn = 3, kError = 4, kFatal = 5 };

/// @brief One argument of a log entry: a text (UTF-8 or UTF-16), an integer, a double or a bool.
using LogArg = std::variant<std::string, std::u16string, std::int64_t, std::uint64_t, double, bool>;

/// @brief One log entry, as a sink receives it.
struct HOST_EXPORT LogEntry {
    /// @brief The name of the logger that wrote it.
    std::string logger;
    /// @brief The level, one of LogLevel.
    int level = 0;
    /// @brief The calling function's text.
    std::string function;
    /// @brief The source line given by the caller.
    int line = 0;
    /// @brief The format, with "{0}", "{1}" ... placeholders.
    std::string format;
    /// @brief The arguments, in placeholder order.
    std::vector<LogArg> args;

    /// @brief The format with the arguments filled in (UTF-8); a placeholder without argument
    /// stays as written.
    std::string message() const;
};

/// @brief Where log entries go; one sink serves the whole process.
class HOST_EXPORT LogSink {
public:
    /// @brief Releases the sink.
    virtual ~LogSink() = default;
    /// @brief Receives one entry, outside the sink lock: it may log or replace the sink itself.
    virtual void write(const LogEntry& entry) = 0;
};

/// @brief Replaces the process-wide sink and returns the previous one; an empty sink restores the
/// default.
HOST_EXPORT std::shared_ptr<LogSink> setLogSink(std::shared_ptr<LogSink> sink);

/// @brief "DEBUG", "INFO", "WARN", "ERROR" or "FATAL"; "LEVEL" and the number for any other level.
HOST_EXPORT std::string levelName(int level);

/// @brief The text as one line of the log holds it: line feed and carriage return become `\n`
/// and `\r`, the other control characters but the tab `\xHH` (U+0000 to U+001F, U+007F) or
/// `\u00HH` (U+0080 to U+009F), and each byte that is not part of well-formed UTF-8 `\xHH`
/// (lower-case hex). The rest of the text, the tab, other UTF-8 and the backslash included, is
/// kept as it is, so that outside text such as a file name can neither start a line of its own
/// nor send terminal controls.
HOST_EXPORT std::string escapeForLogLine(const std::string& text);

/// @brief The host's ALM logger.
///
/// An entry carries a level (1 DEBUG .. 5 FATAL), the calling function's text, a source line, a
/// format with "{0}", "{1}" placeholders and its arguments. Entries go to one process-wide sink;
/// the default sink prints WARN and above to standard error, one line each (escapeForLogLine).
/// Loggers may be used from any thread.
class HOST_EXPORT Logger {
public:
    /// @brief The second argument is kept for the host's interface; this logger does not use it.
    Logger(std::string name, bool flag);

    /// @brief The logger's name, given to every entry.
    const std::string& getName() const noexcept { return fName; }

    /// @brief Writes an entry to the process-wide sink; the arguments fill the placeholders in
    /// order (integers, floating-point numbers, bools and texts, UTF-16 texts kept as UTF-16).
    template <class... Args>
    void log(int level, const std::string& function, int line, const std::string& format, Args&&... args) const {
        write(LogEntry{fName, level, function, line, format, {toArg(std::forward<Args>(args))...}});
    }

private:
    template <class T>
    static LogArg toArg(T&& value) {
        using D = std::decay_t<T>;
        if constexpr (std::is_same_v<D, bool>) {
            return value;
        } else if constexpr (std::is_integral_v<D> && std::is_signed_v<D>) {
            return static_cast<std::int64_t>(value);
        } else if constexpr (std::is_integral_v<D>) {
            return static_cast<std::uint64_t>(value);
        } else if constexpr (std::is_floating_point_v<D>) {
            return static_cast<double>(value);
        } else if constexpr (std::is_convertible_v<T, std::u16string>) {
            return std::u16string(std::forward<T>(value));
        } else {
            return std::string(std::forward<T>(value));
        }
    }

    void write(const LogEntry& entry) const;

    std::string fName;
};

}  // namespace alm::utils
