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

// Writes `job`; `result` gets its path and the error (empty on success). Both reuse their buffers.
void write_now(const Job& job, WriteResult& result) {
    result.path.assign(job.path);
    try {
        files::write_file_atomic(job.path, job.bytes);
        result.error.clear();
    } catch (const files::FileError& e) {
        result.error.assign(e.what());
    }
}

// A list whose first `count` slots are in use; the slots after them keep their string buffers, so
// a store flushed again and again allocates nothing once the slots exist.
template <class T>
struct Slots {
    std::vector<T> items;
    std::size_t count = 0;

    T& add() {
        if (count == items.size()) items.emplace_back();
        return items[count++];
    }
};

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
        for (std::size_t i = 0; i < results_.count; ++i) {
            const WriteResult& r = results_.items[i];
            if (!r.error.empty()) std::fprintf(stderr, "[error] [prefs] %s\n", r.error.c_str());
        }
        writer_destroyed = true;
    }

    void submit(std::string_view path, std::string& bytes) {
        bool wake;
        {
            std::lock_guard lock(mutex_);
            Job* job = nullptr;
            for (std::size_t i = 0; i < pending_.count && !job; ++i)
                if (pending_.items[i].path == path) job = &pending_.items[i];
            if (!job) {
                job = &pending_.add();
                job->path.assign(path);
            }
            job->bytes.swap(bytes);
            if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
            wake = !busy_;  // a busy writer looks for more work before it sleeps
        }
        if (wake) wake_.notify_one();
    }

    void wait() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [&] { return pending_.count == 0 && !busy_; });
    }

    std::size_t take_results(std::vector<WriteResult>& into) {
        std::lock_guard lock(mutex_);
        const std::size_t n = results_.count;
        if (into.size() < n) into.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            into[i].path.swap(results_.items[i].path);
            into[i].error.swap(results_.items[i].error);
        }
        results_.count = 0;
        return n;
    }

private:
    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stopping_ || pending_.count != 0; });
            if (pending_.count == 0) return;  // stopping, nothing left
            std::swap(pending_, working_);    // the emptied slots come back as the pending list
            pending_.count = 0;
            busy_ = true;
            lock.unlock();
            done_.count = 0;
            for (std::size_t i = 0; i < working_.count; ++i) write_now(working_.items[i], done_.add());
            lock.lock();
            busy_ = false;
            for (std::size_t i = 0; i < done_.count; ++i) {
                WriteResult& r = results_.add();
                r.path.swap(done_.items[i].path);
                r.error.swap(done_.items[i].error);
            }
            working_.count = 0;
            idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    Slots<Job> pending_;
    Slots<Job> working_;   // the writer thread's, while it writes
    Slots<WriteResult> done_;  // the writer thread's
    Slots<WriteResult> results_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

Writer& writer() {
    static Writer w;
    return w;
}

}  // namespace

void submit_write(std::string_view path, std::string& bytes) {
    if (writer_destroyed) {
        // Process exit: nobody is left to read a result.
        WriteResult r;
        write_now({std::string(path), std::move(bytes)}, r);
        if (!r.error.empty()) std::fprintf(stderr, "[error] [prefs] %s\n", r.error.c_str());
        bytes.clear();
        return;
    }
    writer().submit(path, bytes);
}

void wait_for_writes() {
    if (!writer_destroyed) writer().wait();
}

std::size_t take_write_results(std::vector<WriteResult>& into) {
    if (writer_destroyed) return 0;
    return writer().take_results(into);
}

}  // namespace eng::prefs::detail
