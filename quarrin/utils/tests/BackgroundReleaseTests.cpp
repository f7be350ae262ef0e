#include "utils/BackgroundRelease.hpp"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bx/sanitizers.hpp"

namespace {

using mmArplatform::utils::Releasable;
using mmArplatform::utils::releaseInBackground;
using mmArplatform::utils::releasesInBackground;
using mmArplatform::utils::waitForBackgroundRelease;

// Where and in which order the probes were destroyed.
struct Log {
    std::mutex lock;
    std::vector<int> order;
    std::vector<std::thread::id> threads;
};

struct Probe final : Releasable {
    Log& log;
    int number;
    std::chrono::milliseconds linger;
    Probe(Log& l, int n, std::chrono::milliseconds d = std::chrono::milliseconds(0)) : log(l), number(n), linger(d) {}
    ~Probe() override {
        std::this_thread::sleep_for(linger);
        const std::lock_guard<std::mutex> hold(log.lock);
        log.order.push_back(number);
        log.threads.push_back(std::this_thread::get_id());
    }
};


TEST(BackgroundRelease, FreesInTheOrderHandedOverOffTheCallingThread) {
    Log log;
    // The first lingers, so that the others wait behind it while the caller goes on.
    releaseInBackground(std::make_unique<Probe>(log, 1, std::chrono::milliseconds(50)));
    for (int n = 2; n <= 5; ++n) releaseInBackground(std::make_unique<Probe>(log, n));
    waitForBackgroundRelease();
    EXPECT_EQ(log.order, (std::vector<int>{1, 2, 3, 4, 5}));
    for (const std::thread::id& id : log.threads)
        EXPECT_EQ(id == std::this_thread::get_id(), !releasesInBackground());

    // The thread ended once nothing waited; a later hand-over starts another.
    releaseInBackground(std::make_unique<Probe>(log, 6));
    waitForBackgroundRelease();
    EXPECT_EQ(log.order.back(), 6);
    releaseInBackground(std::unique_ptr<Releasable>());  // nothing: no effect
    waitForBackgroundRelease();
    EXPECT_EQ(log.order.size(), 6u);
}

TEST(BackgroundRelease, TakesTheContentsOfContainersAndLeavesThemEmpty) {
    auto token = std::make_shared<int>(7);
    std::map<std::u16string, std::vector<std::shared_ptr<int>>> byPath{{u"/A/B", {token, token}}};
    std::vector<std::u16string> names{u"a long name that is kept on the heap"};
    const std::weak_ptr<int> watch = token;
    token.reset();
    releaseInBackground(byPath, names);
    EXPECT_TRUE(byPath.empty());
    EXPECT_TRUE(names.empty());
    waitForBackgroundRelease();
    EXPECT_TRUE(watch.expired());
}

TEST(BackgroundRelease, AChildForkedMeanwhileFreesWhatWaitedAtTheFork) {
    if (!releasesInBackground()) GTEST_SKIP() << "everything is freed at once here";
    if (bx::kThreadSanitizer) GTEST_SKIP() << "the thread sanitizer does not follow threads made in a forked child";
    static std::atomic<int> freedHere{0};
    struct Counted final : Releasable {
        ~Counted() override { freedHere.fetch_add(1); }
    };
    Log log;
    // The first is being freed at the fork (the thread is not in the child), the second waits.
    releaseInBackground(std::make_unique<Probe>(log, 1, std::chrono::milliseconds(300)));
    releaseInBackground(std::make_unique<Counted>());
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(20);  // a child stuck on a lock the thread held ends on the alarm
        waitForBackgroundRelease();
        const int waited = freedHere.load();
        releaseInBackground(std::make_unique<Counted>());
        waitForBackgroundRelease();
        ::_exit(waited == 1 && freedHere.load() == 2 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    waitForBackgroundRelease();
    EXPECT_EQ(freedHere.load(), 1);
    EXPECT_EQ(log.order, std::vector<int>{1});
}

} // namespace
