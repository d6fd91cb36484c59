#pragma once
// The host's ALM logger. An entry carries a level (1 DEBUG .. 5 FATAL), the calling function's
// text, a source line, a format with "{0}", "{1}" placeholders and its arguments. Entries go to
// one process-wide sink; the default sink prints WARN and above to standard error.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "foundation/Export.hpp"

namespace alm::utils {

// Prefixed names, so that user code compiled with -DDEBUG or -DERROR still includes this header.
enum LogLevel : int { kDebug = 1, kInfo = 2, kWarn = 3, kError = 4, kFatal = 5 };

using LogArg = std::variant<std::string, std::u16string, std::int64_t, std::uint64_t, double, bool>;

struct HOST_EXPORT LogEntry {
    std::string logger;
    int level = 0;
    std::string function;
    int line = 0;
    std::string format;
    std::vector<LogArg> args;

    // The format with the arguments filled in (UTF-8).
    std::string message() const;
};

class HOST_EXPORT LogSink {
public:
    virtual ~LogSink() = default;
    virtual void write(const LogEntry& entry) = 0;
};

// Replaces the process-wide sink and returns the previous one; an empty sink restores the default.
HOST_EXPORT std::shared_ptr<LogSink> setLogSink(std::shared_ptr<LogSink> sink);

HOST_EXPORT std::string levelName(int level);

class HOST_EXPORT Logger {
public:
    // The second argument is kept for the host's interface; this logger does not use it.
    Logger(std::string name, bool flag);

    const std::string& getName() const noexcept { return fName; }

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
