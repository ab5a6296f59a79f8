#include "engine/platform/prefs_writer.h"

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/platform/files.h"

namespace eng::prefs::detail {
namespace {

struct Job {
    std::string path;
    std::string bytes;
};

WriteResult write_now(const Job& job) {
    try {
        files::write_file_atomic(job.path, job.bytes);
        return {job.path, {}};
    } catch (const files::FileError& e) {
        return {job.path, e.what()};
    }
}

// Constant-initialised and trivially destructible: valid through all of static destruction.
bool writer_destroyed = false;

class Writer {
public:
    ~Writer() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();  // the thread drains what is pending first
        for (const auto& r : results_) {
            if (!r.error.empty()) std::fprintf(stderr, "[error] [prefs] %s\n", r.error.c_str());
        }
        writer_destroyed = true;
    }

    void submit(Job job) {
        bool wake;
        {
            std::lock_guard lock(mutex_);
            bool replaced = false;
            for (auto& p : pending_) {
                if (p.path == job.path) p = std::move(job), replaced = true;
            }
            if (!replaced) pending_.push_back(std::move(job));
            if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
            wake = !busy_;  // a busy writer looks for more work before it sleeps
        }
        if (wake) wake_.notify_one();
    }

    void wait() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [&] { return pending_.empty() && !busy_; });
    }

    std::vector<WriteResult> take_results() {
        std::lock_guard lock(mutex_);
        return std::exchange(results_, {});
    }

private:
    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stopping_ || !pending_.empty(); });
            if (pending_.empty()) return;  // stopping, nothing left
            std::vector<Job> jobs = std::exchange(pending_, {});
            busy_ = true;
            lock.unlock();
            std::vector<WriteResult> done;
            for (const auto& job : jobs) done.push_back(write_now(job));
            lock.lock();
            busy_ = false;
            for (auto& r : done) results_.push_back(std::move(r));
            idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::vector<Job> pending_;
    std::vector<WriteResult> results_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

Writer& writer() {
    static Writer w;
    return w;
}

}  // namespace

void submit_write(std::string path, std::string bytes) {
    if (writer_destroyed) {
        // Process exit: nobody is left to read a result.
        auto r = write_now({std::move(path), std::move(bytes)});
        if (!r.error.empty()) std::fprintf(stderr, "[error] [prefs] %s\n", r.error.c_str());
        return;
    }
    writer().submit({std::move(path), std::move(bytes)});
}

void wait_for_writes() {
    if (!writer_destroyed) writer().wait();
}

std::vector<WriteResult> take_write_results() {
    if (writer_destroyed) return {};
    return writer().take_results();
}

}  // namespace eng::prefs::detail
