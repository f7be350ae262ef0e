#include "utils/BackgroundRelease.hpp"

#include <pthread.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

#include "bx/sanitizers.hpp"

// With the address sanitizer everything is freed at once: its leak check, which a fuzzer runs after
// each input, would otherwise find blocks on their way out on the other thread and take them for
// lost.
#if BX_ADDRESS_SANITIZER
#define QUARRIN_RELEASE_AT_ONCE 1
#endif

namespace mmArplatform {
namespace utils {

namespace {

// The holders waiting and the thread that frees them. The thread ends once none waits: a thread's
// freed texts go back to the lists all threads share when it ends, so none stay with a thread that
// asks for no memory. Never destroyed: holders may be handed over by static objects destroyed after
// it would have been.
struct Worker {
    std::mutex lock;
    std::condition_variable drained;
    std::deque<std::unique_ptr<Releasable>> waiting;
    bool running = false;  // the thread runs (it may be ending)
    std::thread thread;
    bool off = false;  // no thread: what is handed over is freed at once
};
// A child process forked meanwhile starts with a record of its own: the thread is not in the child,
// the holders that waited at the fork are.
Worker* gWorker = new Worker;

void freeWaiting(Worker* w) {
    std::unique_lock<std::mutex> hold(w->lock);
    while (!w->waiting.empty()) {
        std::unique_ptr<Releasable> next = std::move(w->waiting.front());
        w->waiting.pop_front();
        hold.unlock();
        next.reset();
        hold.lock();
    }
    w->running = false;
    w->drained.notify_all();
}

void lockWorker() { gWorker->lock.lock(); }
void unlockWorker() { gWorker->lock.unlock(); }
void restartInChild() {
    Worker* fresh = new Worker;
    fresh->waiting.swap(gWorker->waiting);
    fresh->off = gWorker->off;
    gWorker->lock.unlock();
    gWorker = fresh;
}

// Starts the thread when holders wait and none runs; false when none can run. Called with the
// worker's lock held.
bool startIfNeeded(Worker& w) {
    if (w.off) return false;
    if (w.running || w.waiting.empty()) return true;
    if (!releasesInBackground()) {
        w.off = true;
        return false;
    }
    static const bool forkHandled = ::pthread_atfork(&lockWorker, &unlockWorker, &restartInChild) == 0;
    if (!forkHandled) {
        w.off = true;
        return false;
    }
    // The thread before has said it is done and holds no lock: joining it waits only for its end.
    if (w.thread.joinable()) w.thread.join();
    try {
        w.thread = std::thread(&freeWaiting, &w);
    } catch (const std::system_error&) {
        w.off = true;
        return false;
    }
    w.running = true;
    return true;
}

// Frees what waits, on the calling thread: no thread can take it.
void freeWaitingHere(Worker& w, std::unique_lock<std::mutex>& hold) {
    std::deque<std::unique_ptr<Releasable>> left;
    left.swap(w.waiting);
    hold.unlock();
    left.clear();
    hold.lock();
}

// At the process's exit (or when the library is unloaded), what waits is freed and the thread ends
// before the code it runs goes.
struct StopAtExit {
    ~StopAtExit() {
        Worker& w = *gWorker;
        std::unique_lock<std::mutex> hold(w.lock);
        w.drained.wait(hold, [&w] { return !w.running; });
        w.off = true;
        freeWaitingHere(w, hold);
        std::thread ended = std::move(w.thread);
        hold.unlock();
        if (ended.joinable()) ended.join();
    }
} gStopAtExit;

} // namespace

bool releasesInBackground() noexcept {
#if defined(QUARRIN_RELEASE_AT_ONCE)
    return false;
#else
    static const bool twoProcessors = std::thread::hardware_concurrency() >= 2;
    return twoProcessors;
#endif
}

void releaseInBackground(std::unique_ptr<Releasable> held) noexcept {
    if (!held) return;
    Worker& w = *gWorker;
    std::unique_lock<std::mutex> hold(w.lock);
    if (!w.off) {
        try {
            w.waiting.push_back(std::move(held));
        } catch (...) {
            // Not handed over: freed below.
        }
        if (startIfNeeded(w)) return;
        freeWaitingHere(w, hold);
    }
    hold.unlock();
    held.reset();
}

void waitForBackgroundRelease() noexcept {
    Worker& w = *gWorker;
    std::unique_lock<std::mutex> hold(w.lock);
    if (!startIfNeeded(w)) freeWaitingHere(w, hold);
    w.drained.wait(hold, [&w] { return !w.running; });
}

} // namespace utils
} // namespace mmArplatform
