/*
 * Swaps in a sink that appends each log entry to a list under a mutex, so several threads may log
 * while a test reads. Readers get a copy of the list taken under the same lock, and filtering by
 * level works on such a copy. Captures that nest must end in reverse order, since each puts back
 * the sink it found.
 */
#pragma once
// Captures the logger's entries for the lifetime of the object, restoring the previous sink after.
#include <memory>
#include <mutex>
#include <vector>

#include "alm_utils/Logger.hpp"

namespace testsupport {

class LogCapture {
public:
    LogCapture() : fSink(std::make_shared<Sink>()), fPrevious(alm::utils::setLogSink(fSink)) {}
    ~LogCapture() { alm::utils::setLogSink(fPrevious); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<alm::utils::LogEntry> entries() const {
        std::lock_guard<std::mutex> lock(fSink->mutex);
        return fSink->entries;
    }
    std::vector<alm::utils::LogEntry> entriesAt(int level) const {
        std::vector<alm::utils::LogEntry> out;
        for (auto& e : entries())
            if (e.level == level) out.push_back(e);
        return out;
    }
    void clear() {
        std::lock_guard<std::mutex> lock(fSink->mutex);
        fSink->entries.clear();
    }

private:
    struct Sink : alm::utils::LogSink {
        void write(const alm::utils::LogEntry& entry) override {
            std::lock_guard<std::mutex> lock(mutex);
            entries.push_back(entry);
        }
        mutable std::mutex mutex;
        std::vector<alm::utils::LogEntry> entries;
    };
    // Declared before fPrevious because members are initialised in this order, and the call that
    // yields fPrevious needs the finished sink.
    std::shared_ptr<Sink> fSink;
    std::shared_ptr<alm::utils::LogSink> fPrevious;
};

}  // namespace testsupport
