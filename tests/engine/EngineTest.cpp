// The engine stand-in: named functions run through the command distributor's queue and answer
// through Boost futures, on the waiting thread or on the engine's loop.
#include <gtest/gtest.h>

#include <atomic>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/CmdDistributor.hpp"
#include "engine/DREV.hpp"
#include "engine/LockBFLHelper.hpp"
#include "engine/RuntimeException.hpp"
#include "engine/VQNoOutputStreamBuffer.hpp"
#include "engine/Verify.hpp"
#include "pelk/ScriptError.hpp"
#include "qv/Matrix.hpp"
#include "qv/Text.hpp"

namespace {

using cmddistributor::Arguments;
using cmddistributor::Outputs;

// A double scalar answering the first argument plus one.
Outputs plusOne(const Arguments& args, int) {
    Outputs out;
    out.emplace_back(qvCreateDoubleScalar(qvGetNumber(args.at(0).get(), 0) + 1));
    return out;
}

// The conversion handed to enqueueWithFuture: it turns the output list into the plain number that
// the future will hold.
double firstNumber(Outputs& outputs) { return qvGetNumber(outputs.at(0).get(), 0); }

// The host error a future holds, as "identifier: text"; "none" when it holds a value.
std::string scriptErrorOf(boost::future<double>& future) {
    // get() uses the future up, so this can be called once per future. Errors of other types pass
    // through and fail the test.
    try {
        future.get();
    } catch (const pelk::ScriptError& e) {
        return e.identifier() + ": " + e.what();
    }
    return "none";
}

// Works on the process-wide engine, so functions and the distributor switch changed by one test
// must be put back before the next one.
class Engine : public ::testing::Test {
protected:
    void TearDown() override {
        // Some functions capture locals of the test body by reference. Those are gone by now, so
        // the functions must not stay callable on the shared engine.
        for (const auto& name : defined) engine->undefineFunction(name);
        // Also covers a test that ends while the distributor is still switched off.
        engine->setCmdDistributorEnabled(true);
    }
    void define(const std::string& name, drev::Function function) {
        engine->defineFunction(name, std::move(function));
        defined.push_back(name);
    }
    // Builds a call with one double argument and one wanted output. The sinks are taken from the
    // options here, while enqueueWithFuture receives the options separately, so callers that set
    // any pass the same object to both.
    std::unique_ptr<cmddistributor::FEvalCmdRequest> request(const std::string& name, double argument = 0,
                                                             const cmddistributor::RunOptions& options = {}) {
        Arguments args;
        args.emplace_back(qvCreateDoubleScalar(argument));
        return std::make_unique<cmddistributor::FEvalCmdRequest>(name, std::move(args), 1, options.getOutSink(),
                                                                 options.getErrSink(), "tests/engine");
    }
    // With this mode a thread blocked in get() runs the queued request itself. With default
    // options it would block until some other thread called runPending().
    static cmddistributor::RunOptions whileWaiting() {
        cmddistributor::RunOptions options;
        options.setDequeueMode(cmddistributor::DequeueWhileWaiting);
        return options;
    }

    std::shared_ptr<drev::DREV> engine = drev::Factory::getCurrentLocalDREV();
    std::shared_ptr<cmddistributor::CmdDistributor> distributor = engine->getCmdDistributor();
    std::vector<std::string> defined;
};

TEST_F(Engine, OneEnginePerProcessWhoseDistributorCanBeSwitchedOff) {
    EXPECT_EQ(drev::Factory::getCurrentLocalDREV(), engine);
    ASSERT_NE(distributor, nullptr);
    engine->setCmdDistributorEnabled(false);
    // Switching off hides the distributor but does not destroy it: the same object is returned
    // once the switch is on again.
    EXPECT_EQ(engine->getCmdDistributor(), nullptr);
    engine->setCmdDistributorEnabled(true);
    EXPECT_EQ(engine->getCmdDistributor(), distributor);
}

TEST_F(Engine, WaitingThreadRunsItsQueuedRequest) {
    define("eng.plusOne", &plusOne);
    const auto options = whileWaiting();
    // Enqueuing does not run anything; the function runs inside get() below, on this thread, and
    // 41 becomes 42.
    auto future = distributor->enqueueWithFuture<double>(request("eng.plusOne", 41, options), options, &firstNumber);
    EXPECT_EQ(distributor->pendingCount(), 1u);  // queued, not yet run
    EXPECT_FALSE(future.is_ready());
    EXPECT_EQ(future.get(), 42);
    EXPECT_EQ(distributor->pendingCount(), 0u);
}

TEST_F(Engine, RequestForTheEngineLoopWaitsForTheLoop) {
    // Atomic because the flag would be written on the waiter's thread if that thread ran the
    // function, which is what the test must be able to detect.
    std::atomic<bool> ran{false};
    define("eng.mark", [&](const Arguments& args, int n) {
        ran = true;
        return plusOne(args, n);
    });
    // The empty options leave the request to the engine's loop, so waiting on the future is not
    // enough to run it.
    auto future = distributor->enqueueWithFuture<double>(request("eng.mark", 1), {}, &firstNumber);
    std::thread waiter([&] { EXPECT_EQ(future.get(), 2); });
    EXPECT_FALSE(ran);  // the waiter does not run it
    // This thread plays the engine's loop. It runs the one queued request and returns that count,
    // which releases the waiter with 1 + 1 = 2.
    EXPECT_EQ(distributor->runPending(), 1u);
    // The waiter uses the future by reference, so it must finish before the test returns.
    waiter.join();
    EXPECT_TRUE(ran);
}

TEST_F(Engine, ErrorsReachTheWaiterWithTheirOwnType) {
    define("eng.fails", [](const Arguments&, int) -> Outputs { throw pelk::ScriptError("my:id", "it failed"); });
    const auto options = whileWaiting();
    auto failing = distributor->enqueueWithFuture<double>(request("eng.fails", 0, options), options, &firstNumber);
    EXPECT_EQ(scriptErrorOf(failing), "my:id: it failed");

    // Enqueuing does not check the name; the undefined function is reported through the future,
    // just like an error thrown by a function.
    auto missing = distributor->enqueueWithFuture<double>(request("eng.none", 0, options), options, &firstNumber);
    EXPECT_EQ(scriptErrorOf(missing), "Korvel:UndefinedFunction: Undefined function 'eng.none'.");

    // The conversion's error, thrown on the engine's side, arrives as well.
    define("eng.plusOne", &plusOne);
    // The function itself succeeds here and only the conversion throws, so its error has to be
    // caught on the engine's side and stored in the future.
    auto badConversion = distributor->enqueueWithFuture<double>(
        request("eng.plusOne", 0, options), options, [](Outputs&) -> double { throw std::out_of_range("range"); });
    EXPECT_THROW(badConversion.get(), std::out_of_range);

    // Nothing is queued: the future is born with the error, and get() rethrows it with its type
    // and status intact.
    auto failed = cmddistributor::makeFailedFuture<int>(
        std::make_exception_ptr(cmddistributor::RuntimeException(2, "No CmdDistributor available")));
    try {
        failed.get();
        ADD_FAILURE() << "no error";
    } catch (const cmddistributor::RuntimeException& e) {
        EXPECT_EQ(e.getExecutionStatus(), 2);
    }
}

TEST_F(Engine, FunctionTextGoesToTheRequestsSinks) {
    // The function writes to the engine's static streams, not to any buffer of the test. The
    // engine has to direct those streams to the sinks of the request being run.
    define("eng.talk", [](const Arguments&, int) {
        drev::DREV::out() << "out text";
        drev::DREV::err() << "err text";
        return Outputs{};
    });
    auto out = std::make_shared<std::stringbuf>();
    auto err = std::make_shared<std::stringbuf>();
    auto options = whileWaiting();
    // Only the error sink goes through the options. The output sink is put straight into the
    // request with empty traits, so both ways of naming a sink are used.
    options.setErrStream(err, vqutil::io::SinkTraits{4, 6});
    auto call = std::make_unique<cmddistributor::FEvalCmdRequest>(
        "eng.talk", Arguments{}, 0, cmddistributor::OutputSink{out, {}}, options.getErrSink(), "tests/engine");
    // The call wants no outputs, so the conversion does nothing, but get() is still needed: it
    // runs the request and would rethrow its error.
    distributor->enqueueWithFuture<void>(std::move(call), options, [](Outputs&) {}).get();
    EXPECT_EQ(out->str(), "out text");
    EXPECT_EQ(err->str(), "err text");
    EXPECT_TRUE(options.getErrSink().traits.has(4));
    EXPECT_EQ(options.getErrSink().traits.flags(), (std::vector<int>{4, 6}));

    // The discarding buffer takes everything and keeps nothing.
    services::io::VQNoOutputStreamBuffer none;
    std::ostream stream(&none);
    stream << "dropped" << 42;
    // A buffer that refused characters would set the stream's failure bits, so good() shows that
    // all the text was accepted.
    EXPECT_TRUE(stream.good());
}

TEST_F(Engine, FunctionMayWaitForANestedRequest) {
    define("eng.plusOne", &plusOne);
    // The outer function runs inside get() on this thread and then waits for a request of its own,
    // which the same thread must run in turn. If requests could not nest, the inner get() would
    // never return. The argument 1 becomes 2, then 2 * 10 = 20.
    define("eng.outer", [this](const Arguments& args, int) {
        const auto options = whileWaiting();
        auto inner = distributor->enqueueWithFuture<double>(request("eng.plusOne", qvGetNumber(args[0].get(), 0)),
                                                            options, &firstNumber);
        Outputs out;
        out.emplace_back(qvCreateDoubleScalar(inner.get() * 10));
        return out;
    });
    const auto options = whileWaiting();
    EXPECT_EQ(distributor->enqueueWithFuture<double>(request("eng.outer", 1, options), options, &firstNumber).get(),
              20);
}

TEST_F(Engine, DroppedRequestBreaksItsPromise) {
    // A distributor of its own, so that destroying it with work still queued does not touch the
    // engine's shared one.
    auto own = std::make_shared<cmddistributor::CmdDistributor>(*engine);
    auto future = own->enqueueWithFuture<double>(request("eng.plusOne"), {}, &firstNumber);
    // Destroys the queue together with the request that was not run. Its promise goes without a
    // value, so the waiter gets broken_promise instead of blocking for good.
    own.reset();
    EXPECT_THROW(future.get(), boost::broken_promise);
}

TEST_F(Engine, ConcurrentCallersEachGetTheirAnswerAndFunctionsRunOneAtATime) {
    // Also when the outputs come back serialized and are read under the library lock.
    for (const auto form : {drev::OutputForm::Direct, drev::OutputForm::Serialized}) {
        std::atomic<int> running{0};
        std::atomic<int> overlaps{0};
        // Goes to the engine directly because the fixture's define() takes no output form. The
        // second round replaces the function, so it captures that round's counters.
        engine->defineFunction(
            "eng.slowPlusOne",
            [&](const Arguments& args, int n) {
                // A count above one means that another call is inside the function at this moment.
                // The yield that follows gives other threads a chance to enter, so that an overlap
                // would show.
                if (++running > 1) ++overlaps;
                std::this_thread::yield();
                --running;
                return plusOne(args, n);
            },
            form);
        defined.push_back("eng.slowPlusOne");
        std::vector<std::thread> threads;
        std::atomic<int> wrong{0};
        for (int t = 0; t < 8; ++t)
            threads.emplace_back([&, t] {
                const auto options = whileWaiting();
                for (int i = 0; i < 50; ++i) {
                    // Unique for each thread and step, since i stays below 1000: thread 3 at step
                    // 7 sends 3007 and must get 3008. An answer delivered to the wrong caller is
                    // therefore counted as wrong.
                    const double arg = t * 1000 + i;
                    auto f = distributor->enqueueWithFuture<double>(request("eng.slowPlusOne", arg, options), options,
                                                                    &firstNumber);
                    if (f.get() != arg + 1) ++wrong;
                }
            });
        // All threads must be done before the counters are read and before they go out of scope at
        // the end of the round.
        for (auto& t : threads) t.join();
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(overlaps, 0);
        EXPECT_EQ(distributor->pendingCount(), 0u);
    }
}

// The maker is a plain function pointer, so the lambdas in the table must not capture anything.
struct VerifyCase {
    const char* name;
    qvArray* (*make)();
    qvClassID expected;
    const char* error;  // the identifier, or "" for none
};

TEST(EngineChecks, TypeAndSize) {
    // Rows, columns and empty arrays pass; a 2-by-3 char matrix has the right type but the wrong
    // size. A missing value is reported as a wrong type.
    const VerifyCase cases[] = {
        {"char row", [] { return qvCreateString_UTF8("abc"); }, qvCHAR_CLASS, ""},
        {"empty char", [] { return qvCreateCharMatrix(0, 0); }, qvCHAR_CLASS, ""},
        {"char column", [] { return qvCreateCharMatrix(3, 1); }, qvCHAR_CLASS, ""},
        {"char matrix", [] { return qvCreateCharMatrix(2, 3); }, qvCHAR_CLASS, "Korvel:cmddistributor:wrongSize"},
        {"cell", [] { return qvCreateCellMatrix(1, 1); }, qvCHAR_CLASS, "Korvel:cmddistributor:wrongType"},
        {"double", [] { return qvCreateDoubleScalar(1); }, qvINT8_CLASS, "Korvel:cmddistributor:wrongType"},
        {"none", [] { return static_cast<qvArray*>(nullptr); }, qvCHAR_CLASS, "Korvel:cmddistributor:wrongType"},
    };
    for (const auto& c : cases) {
        qvArrayPtr value(c.make());
        // Stays empty when the check does not throw, which matches the "" of the passing cases.
        std::string error;
        try {
            vqutil::cmddistributor::detail::verifyQvArrayTypeAndSize(value.get(), c.expected);
        } catch (const pelk::ScriptError& e) {
            error = e.identifier();
            EXPECT_NE(std::string(e.what()).find("Expected a"), std::string::npos) << c.name;
        }
        EXPECT_EQ(error, c.error) << c.name;
    }

    Outputs outputs;
    // The check compares the number of entries with the minimum and does not look at the values:
    // an empty list satisfies 0 but not 1.
    EXPECT_NO_THROW(vqutil::cmddistributor::detail::verifyMinimumOutputSize(outputs, 0));
    EXPECT_THROW(vqutil::cmddistributor::detail::verifyMinimumOutputSize(outputs, 1), pelk::ScriptError);
    outputs.emplace_back(nullptr);  // a missing value still counts as an output
    EXPECT_NO_THROW(vqutil::cmddistributor::detail::verifyMinimumOutputSize(outputs, 1));
}

TEST(EngineChecks, LibraryLockIsReentrantOnItsThreadAndExcludesOthers) {
    std::atomic<bool> taken{false};
    // Declared outside the block because it is joined after the locks are released. Joining inside
    // would deadlock, as the thread waits for the lock held here.
    std::thread other;
    {
        vqutil::cmddistributor::LockBFLHelper outer;
        vqutil::cmddistributor::LockBFLHelper inner;  // a second hold on the same thread does not block
        other = std::thread([&] {
            vqutil::cmddistributor::LockBFLHelper lock;
            taken = true;
        });
        std::this_thread::yield();
        // The other thread sets the flag only after taking the lock, so this holds whether or not
        // it has started yet. The yield just gives it the chance to try.
        EXPECT_FALSE(taken);  // cannot have it while this thread holds it
    }
    // Both holds ended with the block, so the other thread can now take the lock and finish.
    other.join();
    EXPECT_TRUE(taken);
}

}  // namespace
