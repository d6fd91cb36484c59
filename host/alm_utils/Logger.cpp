#include "alm_utils/Logger.hpp"

#include <cstdio>
#include <mutex>

#include "foundation/I18n.hpp"
#include "foundation/MessageCatalog.hpp"

namespace alm::utils {
namespace {

class StandardErrorSink : public LogSink {
public:
    void write(const LogEntry& entry) override {
        if (entry.level < kWarn) return;
        const std::string line = "[" + levelName(entry.level) + "] " + entry.logger + ": " + entry.message() + " (" +
                                 entry.function + ":" + std::to_string(entry.line) + ")";
        std::fprintf(stderr, "%s\n", escapeForLogLine(line).c_str());
    }
};

void appendHex(std::string& out, const char* prefix, unsigned value) {
    static const char kDigits[] = "0123456789abcdef";
    out += prefix;
    out += kDigits[(value >> 4) & 0xF];
    out += kDigits[value & 0xF];
}

// Logger::write calls the sink without a null test, so the slot starts with the default sink and
// setLogSink puts a new default in place of an empty pointer.
struct SinkSlot {
    std::mutex mutex;
    std::shared_ptr<LogSink> sink = std::make_shared<StandardErrorSink>();
};

// Built on first use, so a logger may write during static initialization in another source file.
SinkSlot& slot() {
    static SinkSlot instance;
    return instance;
}

struct ArgText {
    std::string operator()(const std::string& v) const { return v; }
    std::string operator()(const std::u16string& v) const { return fl::i18n::ustring_to_utf8(v); }
    std::string operator()(std::int64_t v) const { return std::to_string(v); }
    std::string operator()(std::uint64_t v) const { return std::to_string(v); }
    std::string operator()(double v) const { return std::to_string(v); }
    std::string operator()(bool v) const { return v ? "true" : "false"; }
};

}  // namespace

std::string LogEntry::message() const {
    std::vector<std::string> texts;
    texts.reserve(args.size());
    for (const auto& arg : args) texts.push_back(std::visit(ArgText{}, arg));
    return foundation::catalog::fillPlaceholders(format, texts);
}

std::string escapeForLogLine(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto sequence = fl::i18n::utf8_sequence_at(text, i);
        const char32_t c = sequence.codePoint;
        if (!sequence.wellFormed) {
            for (std::size_t k = 0; k < sequence.length; ++k)
                appendHex(out, "\\x", static_cast<unsigned char>(text[i + k]));
        } else if (c == '\t') {
            out += '\t';  // breaks no line; the library's own filter texts hold tabs
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c < 0x20 || c == 0x7F) {
            appendHex(out, "\\x", c);
        } else if (c >= 0x80 && c <= 0x9F) {
            appendHex(out, "\\u00", c);
        } else {
            out.append(text, i, sequence.length);
        }
        i += sequence.length;
    }
    return out;
}

// A thread that has already copied the old pointer may still write to that sink after this
// returns, so the caller must not assume the old sink is idle.
std::shared_ptr<LogSink> setLogSink(std::shared_ptr<LogSink> sink) {
    auto& s = slot();
    std::lock_guard<std::mutex> lock(s.mutex);
    auto previous = std::move(s.sink);
    s.sink = sink ? std::move(sink) : std::make_shared<StandardErrorSink>();
    return previous;
}

std::string levelName(int level) {
    switch (level) {
        case kDebug:
            return "DEBUG";
        case kInfo:
            return "INFO";
        case kWarn:
            return "WARN";
        case kError:
            return "ERROR";
        case kFatal:
            return "FATAL";
        default:
            return "LEVEL" + std::to_string(level);
    }
}

Logger::Logger(std::string name, bool /*flag*/) : fName(std::move(name)) {}

void Logger::write(const LogEntry& entry) const {
    std::shared_ptr<LogSink> sink;
    {
        auto& s = slot();
        std::lock_guard<std::mutex> lock(s.mutex);
        // The copy keeps the sink alive through the write even if setLogSink replaces it
        // meanwhile.
        sink = s.sink;
    }
    // Written outside the lock, so that a sink may log or replace the sink itself.
    sink->write(entry);
}

}  // namespace alm::utils
