// Replaces getrandom for this executable, so that the task factory's random source can be watched
// and made to fail. Calls that no test scripts go to the system.
#include <gtest/gtest.h>
#include <sys/random.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <boost/uuid/entropy_error.hpp>
#include <cerrno>
#include <cstring>
#include <deque>
#include <vector>

#include "framework/TaskFactory.hpp"

namespace {

// One scripted answer: fill `bytes` bytes with `fill`, or fail with `error`.
struct Answer {
    long bytes;
    unsigned char fill;
    int error;
};
std::deque<Answer> scripted;
struct Call {
    std::size_t size;
    unsigned int flags;
};
std::vector<Call> calls;

}  // namespace

extern "C" ssize_t getrandom(void* buffer, size_t size, unsigned int flags) {
    if (scripted.empty()) return syscall(SYS_getrandom, buffer, size, flags);
    calls.push_back({size, flags});
    Answer answer = scripted.front();
    scripted.pop_front();
    if (answer.error != 0) {
        errno = answer.error;
        return -1;
    }
    const std::size_t n = std::min<std::size_t>(size, static_cast<std::size_t>(answer.bytes));
    std::memset(buffer, answer.fill, n);
    return static_cast<ssize_t>(n);
}

namespace {

class TaskEntropyTest : public ::testing::Test {
protected:
    void TearDown() override {
        scripted.clear();
        calls.clear();
    }
    std::shared_ptr<alm::gdb::Graph> graph = std::make_shared<alm::gdb::Graph>(u"", false);
    alm::TaskFactory factory{alm::HandlerServiceMetaData("svc", {}, {}, {}, {"review"}, false), graph};
};

TEST_F(TaskEntropyTest, InterruptedAndShortReadsAreCompleted) {
    scripted = {{0, 0, EINTR}, {5, 0x11, 0}, {0, 0, EINTR}, {16, 0x11, 0}};
    alm::TaskEvidence evidence = factory.createTask("review", {});
    ASSERT_EQ(calls.size(), 4u);
    const std::size_t sizes[] = {16, 16, 11, 11};
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].flags, 0u);
        EXPECT_EQ(calls[i].size, sizes[i]);
    }
    // All bytes 0x11, then the version nibble 4 and the RFC 4122 variant bits.
    EXPECT_EQ(evidence->getTaskID(), "11111111-1111-4111-9111-111111111111");
}

TEST_F(TaskEntropyTest, AnotherErrorRaisesTheEntropyErrorAndCreatesNothing) {
    scripted = {{0, 0, EIO}};
    try {
        factory.createTask("review", {});
        ADD_FAILURE() << "no exception";
    } catch (const boost::uuids::entropy_error& e) {
        EXPECT_STREQ(e.what(), "getrandom");
        EXPECT_EQ(e.errcode(), EIO);
        const std::runtime_error& base = e;  // callers may catch it as std::runtime_error
        EXPECT_STREQ(base.what(), "getrandom");
    }
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(graph->getModel()->size(), 0u);
}

}  // namespace
