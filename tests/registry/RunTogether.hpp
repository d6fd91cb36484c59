#pragma once
// Starts the work on several threads at once and waits for all of them.
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace testsupport {

inline void runTogether(int threads, const std::function<void(int)>& work) {
    std::atomic<bool> go{false};
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([&, t] {
            while (!go.load()) std::this_thread::yield();
            work(t);
        });
    go = true;
    for (auto& thread : pool) thread.join();
}

}  // namespace testsupport
