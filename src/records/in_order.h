#pragma once
// Independent jobs run on two threads, their results handed over in index
// order on the calling thread. A run spends most of its time on jobs that
// share nothing (loading one file, reading one enterprise) followed by steps
// that must keep the single-threaded order (progress reports, placing files,
// failures); this keeps the second core busy without changing that order.

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace veltran {

// Runs job(i) for every i in [0, count) on the calling thread and one helper
// thread, and calls take(i, result) on the calling thread for i = 0, 1, ... in
// order as soon as result i is there. A job records its failures in its
// result; one that throws all the same (out of memory) throws in its turn, as
// if taking it had thrown. When take throws, the remaining jobs are dropped
// and the exception goes on once the helper has stopped.
template <class Result, class Job, class Take>
void RunInOrder(std::size_t count, Job job, Take take) {
    if (count == 0) return;
    std::mutex mutex;
    std::condition_variable ready;
    std::vector<std::optional<Result>> results(count);
    std::vector<std::exception_ptr> failures(count);  // of jobs that threw
    std::vector<char> done(count, 0);
    std::size_t nextJob = 0;  // the lowest job nobody has started

    // Claims the next job under the lock, runs it without it.
    auto runOne = [&]() -> bool {
        std::size_t index = 0;
        {
            const std::lock_guard<std::mutex> lock(mutex);
            if (nextJob >= count) return false;
            index = nextJob++;
        }
        std::optional<Result> result;
        std::exception_ptr failure;
        try {
            result.emplace(job(index));
        } catch (...) {
            failure = std::current_exception();
        }
        {
            const std::lock_guard<std::mutex> lock(mutex);
            failures[index] = failure;
            results[index] = std::move(result);
            done[index] = true;
        }
        ready.notify_all();
        return true;
    };

    std::thread helper;
    if (count > 1) {
        try {
            helper = std::thread([&] {
                while (runOne()) {
                }
            });
        } catch (const std::system_error&) {
            // No thread to be had (a process or user at its limit): the
            // calling thread does every job, in the same order of results.
        }
    }
    auto stopHelper = [&] {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            nextJob = count;
        }
        if (helper.joinable()) helper.join();
    };

    try {
        for (std::size_t i = 0; i < count; ++i) {
            // Rather than wait for result i, start a later job here.
            std::unique_lock<std::mutex> lock(mutex);
            while (!done[i]) {
                if (nextJob < count) {
                    lock.unlock();
                    runOne();
                    lock.lock();
                } else {
                    ready.wait(lock);
                }
            }
            if (failures[i]) std::rethrow_exception(failures[i]);
            Result result = std::move(*results[i]);
            results[i].reset();
            lock.unlock();
            take(i, std::move(result));
        }
    } catch (...) {
        stopHelper();
        throw;
    }
    stopHelper();
}

}  // namespace veltran
