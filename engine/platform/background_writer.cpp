#include "engine/platform/background_writer.h"

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "engine/platform/files.h"
#include "engine/platform/static_registry.h"

namespace eng::files {
namespace {

struct Job {
    std::string path;
    std::string bytes;
    WriteRank rank = WriteRank::Primary;
};

// Writes `job`; `result` gets its path and the error (empty on success). Both reuse their buffers.
void write_now(const Job& job, WriteResult& result) {
    result.path.assign(job.path);
    try {
        write_file_atomic(job.path, job.bytes);
        result.error.clear();
    } catch (const FileError& e) {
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
            if (!r.error.empty()) std::fprintf(stderr, "[error] [files] %s\n", r.error.c_str());
        }
        for (std::size_t i = 0; i < pending_.count; ++i)
            std::fprintf(stderr, "[error] [files] %s not written: the file written before it failed\n",
                         pending_.items[i].path.c_str());
        writer_destroyed = true;
    }

    void submit(std::string_view path, std::string_view bytes, WriteRank rank) {
        {
            std::lock_guard lock(mutex_);
            Job& job = pending_for(path);
            job.bytes.assign(bytes);  // copied: a slot's buffer grows to the largest file it held
            job.rank = rank;
            if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
        }
        wake_.notify_one();
    }

    void wait() {
        hurry_until([&] { return !busy_ && !writable(); });
    }

    void wait_primary() {
        hurry_until([&] { return !writing_primary_ && !has_pending(WriteRank::Primary); });
    }

    std::size_t take_results(std::string_view path, std::vector<WriteResult>& into) {
        std::lock_guard lock(mutex_);
        std::size_t n = 0;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < results_.count; ++i) {
            WriteResult& r = results_.items[i];
            if (r.path != path) {
                if (kept != i) std::swap(results_.items[kept], r);
                ++kept;
                continue;
            }
            if (into.size() <= n) into.resize(n + 1);
            into[n].path.assign(r.path);  // copied: every slot keeps its own buffers
            into[n].error.assign(r.error);
            ++n;
        }
        results_.count = kept;
        return n;
    }

    // Between tests: a failed save of one test holds back no preference write of the next.
    void reset() {
        std::lock_guard lock(mutex_);
        blocked_ = false;
        last_round_.reset();
    }

private:
    // Wakes the writer past its gap and blocks until `done` holds.
    template <class Done>
    void hurry_until(Done done) {
        std::unique_lock lock(mutex_);
        ++hurry_;
        wake_.notify_all();
        idle_.wait(lock, done);
        --hurry_;
    }

    // A slot keeps the path it was first used for, so its buffer stays the size of that file.
    Job& pending_for(std::string_view path) {
        for (std::size_t i = 0; i < pending_.count; ++i)
            if (pending_.items[i].path == path) return pending_.items[i];
        for (std::size_t i = pending_.count; i < pending_.items.size(); ++i)
            if (pending_.items[i].path == path) {
                std::swap(pending_.items[i], pending_.items[pending_.count]);
                return pending_.items[pending_.count++];
            }
        Job& job = pending_.add();
        job.path.assign(path);
        return job;
    }

    bool has_pending(WriteRank rank) const {
        for (std::size_t i = 0; i < pending_.count; ++i)
            if (pending_.items[i].rank == rank) return true;
        return false;
    }

    // Something pending may be written now.
    bool writable() const {
        for (std::size_t i = 0; i < pending_.count; ++i)
            if (pending_.items[i].rank == WriteRank::Primary || !blocked_) return true;
        return false;
    }

    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stopping_ || writable(); });
            if (!writable()) return;  // stopping, nothing left
            if (last_round_ && !stopping_ && hurry_ == 0)
                wake_.wait_until(lock, *last_round_ + min_gap, [&] { return stopping_ || hurry_ > 0; });
            std::swap(pending_, working_);  // the emptied slots come back as the pending list
            pending_.count = 0;
            busy_ = true;
            writing_primary_ = true;
            lock.unlock();
            done_.count = 0;
            bool primary_failed = false;
            bool wrote_primary = false;
            for (std::size_t i = 0; i < working_.count; ++i) {
                const Job& job = working_.items[i];
                if (job.rank != WriteRank::Primary) continue;
                WriteResult& r = done_.add();
                write_now(job, r);
                wrote_primary = true;
                primary_failed = primary_failed || !r.error.empty();
            }
            lock.lock();
            if (wrote_primary) blocked_ = primary_failed;
            const bool hold = blocked_;
            writing_primary_ = false;
            if (wrote_primary) {
                // The primary files' results are in before the secondary ones are written.
                for (std::size_t i = 0; i < done_.count; ++i) {
                    WriteResult& r = results_.add();
                    r.path.assign(done_.items[i].path);
                    r.error.assign(done_.items[i].error);
                }
                done_.count = 0;
                idle_.notify_all();
            }
            lock.unlock();
            for (std::size_t i = 0; i < working_.count; ++i) {
                const Job& job = working_.items[i];
                if (job.rank == WriteRank::Secondary && !hold) write_now(job, done_.add());
            }
            lock.lock();
            busy_ = false;
            for (std::size_t i = 0; i < working_.count; ++i) {
                Job& job = working_.items[i];
                if (job.rank != WriteRank::Secondary || !hold) continue;
                // Held back until a primary write succeeds; a newer state handed over meanwhile wins.
                bool newer = false;
                for (std::size_t k = 0; k < pending_.count && !newer; ++k) newer = pending_.items[k].path == job.path;
                if (newer) continue;
                Job& back = pending_for(job.path);
                back.bytes.swap(job.bytes);
                back.rank = job.rank;
            }
            for (std::size_t i = 0; i < done_.count; ++i) {
                WriteResult& r = results_.add();
                r.path.assign(done_.items[i].path);
                r.error.assign(done_.items[i].error);
            }
            working_.count = 0;
            last_round_ = std::chrono::steady_clock::now();
            idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    Slots<Job> pending_;
    Slots<Job> working_;       // the writer thread's, while it writes
    Slots<WriteResult> done_;  // the writer thread's
    Slots<WriteResult> results_;
    std::optional<std::chrono::steady_clock::time_point> last_round_;
    int hurry_ = 0;         // callers blocked in `wait`
    bool blocked_ = false;  // the last primary write failed
    bool busy_ = false;
    bool writing_primary_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

Writer& writer() {
    static Writer w = [] {
        static_registry::add([] {
            if (!writer_destroyed) writer().reset();
        });
        return Writer{};
    }();
    return w;
}

}  // namespace

void write_in_background(std::string_view path, std::string_view bytes, WriteRank rank) {
    if (writer_destroyed) {
        // Process exit: nobody is left to read a result.
        WriteResult r;
        write_now({std::string(path), std::string(bytes), rank}, r);
        if (!r.error.empty()) std::fprintf(stderr, "[error] [files] %s\n", r.error.c_str());
        return;
    }
    writer().submit(path, bytes, rank);
}

void wait_for_background_writes() {
    if (!writer_destroyed) writer().wait();
}

void wait_for_primary_writes() {
    if (!writer_destroyed) writer().wait_primary();
}

std::size_t take_background_results(std::string_view path, std::vector<WriteResult>& into) {
    if (writer_destroyed) return 0;
    return writer().take_results(path, into);
}

}  // namespace eng::files
