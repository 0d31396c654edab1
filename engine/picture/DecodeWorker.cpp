/*
 * Runs one background thread that turns queued jobs into decoded pictures. submit() and
 * submitFirst() queue a job and wake run(), which decodes with the mutex released and puts the
 * result in finished_, where takeFinished() or claim() collects it. The mutex guards the queue,
 * the results, the busy flags and the byte counts. wake_ tells the worker that it may be able to
 * go on; done_ tells waiting callers that a decode is over.
 */
#include "engine/picture/DecodeWorker.h"

#include <algorithm>
#include <cerrno>
#include <iterator>

#if defined(__linux__)
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include "engine/core/Log.h"
#include "engine/picture/ByteSource.h"
#include "engine/picture/PictureDecoder.h"

namespace engine::picture {
namespace {

void yieldToTheLoop() {
#if defined(__linux__)
    ::prctl(PR_SET_NAME, DecodeWorker::kThreadName, 0, 0, 0);
    // A new thread starts at its creator's nice value: ten steps below that, at most the lowest.
    const auto self = static_cast<id_t>(::syscall(SYS_gettid));
    // -1 is a valid nice value as well as getpriority()'s error return, so only errno tells them
    // apart. A creator at 0 gives 10 here; one at 15 gives 19, not 25.
    errno = 0;
    const int creators = ::getpriority(PRIO_PROCESS, self);
    if (errno == 0 && ::setpriority(PRIO_PROCESS, self, std::min(creators + DecodeWorker::kNice, 19)) != 0)
        logError("the picture decoder cannot lower its priority; it decodes beside the frames as an equal");
#endif
}

}  // namespace

DecodeWorker::Result DecodeWorker::decode(const Job& job) {
    Result r;
    r.key = job.key;
    r.embedded = job.embedded != nullptr;
    if (job.embedded) {
        r.picture = decodeEmbedded(job.embedded->data(), job.embedded->size(), job.limits, job.format);
        return r;
    }
    AssetBytes file(job.location, kMaxFileBytes);
    r.picture = decodeFile(file, job.limits, job.format);
    return r;
}

DecodeWorker::~DecodeWorker() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the mutex so that the worker cannot miss it between testing its condition and
        // going to sleep. A decode under way still runs to its end before join() returns.
        stopping_ = true;
        queued_.clear();
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void DecodeWorker::start() {
    if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
}

void DecodeWorker::submit(Job job) {
    std::lock_guard<std::mutex> lock(mutex_);
    start();
    // The first strictly smaller job marks the place, so equals keep their order: 5 put into 8, 5,
    // 3 lands between 5 and 3.
    const auto after =
        std::find_if(queued_.begin(), queued_.end(), [&job](const Job& j) { return j.bytes < job.bytes; });
    queued_.insert(after, std::move(job));
    wake_.notify_one();
}

// Looks at the front job alone; a smaller one behind it does not overtake. With a cap of 32 MiB
// and 20 in transit, a 16 MiB job waits (36 > 32). With nothing in transit it starts whatever its
// size, or a picture above the cap would block the queue for good.
bool DecodeWorker::mayStart() const {
    if (queued_.empty() || finished_.size() >= mostWaiting_) return false;
    const std::uint64_t inTransit = finishedBytes_ + heldElsewhere_;
    return inTransit == 0 || inTransit + queued_.front().bytes <= mostInTransit_;
}

void DecodeWorker::setHeldElsewhere(std::uint64_t bytes) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (heldElsewhere_ == bytes) return;
        heldElsewhere_ = bytes;
    }
    wake_.notify_one();
}

void DecodeWorker::submitFirst(Job job) {
    std::lock_guard<std::mutex> lock(mutex_);
    start();
    queued_.push_front(std::move(job));
    wake_.notify_one();
}

void DecodeWorker::run() {
    yieldToTheLoop();
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || mayStart(); });
        if (stopping_) return;
        Job job = std::move(queued_.front());
        queued_.pop_front();
        busy_ = true;
        busyKey_ = job.key;
        busyCancelled_ = false;
        lock.unlock();

        Result r = decode(job);
        // Drops the job's share of the embedded bytes before the mutex is taken again, so that
        // freeing them holds nobody up.
        job = Job{};

        lock.lock();
        busy_ = false;
        if (!busyCancelled_) {
            finishedBytes_ += r.picture.image.bytes();
            finished_.push_back(std::move(r));
        }
        // The result is already in finished_ under this same lock, so a claim() woken here finds
        // it.
        done_.notify_all();
        if (busyCancelled_) {
            // Freed here, outside the lock, like any picture the loop no longer wants.
            lock.unlock();
            r = Result{};
            lock.lock();
        }
    }
}

void DecodeWorker::takeFinished(std::vector<Result>& out, std::size_t most) {
    out.clear();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const std::size_t n = std::min(most, finished_.size());
        if (n == 0) return;
        for (std::size_t i = 0; i < n; ++i) finishedBytes_ -= finished_[i].picture.image.bytes();
        std::move(finished_.begin(), finished_.begin() + static_cast<std::ptrdiff_t>(n),
                  std::back_inserter(out));
        finished_.erase(finished_.begin(), finished_.begin() + static_cast<std::ptrdiff_t>(n));
    }
    wake_.notify_one();
}

void DecodeWorker::setMostWaiting(std::size_t most, std::uint64_t mostBytes) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        mostWaiting_ = most;
        mostInTransit_ = mostBytes;
    }
    wake_.notify_one();
}

// A queued job is withdrawn rather than waited for, since the jobs ahead of it could take long.
// The wait also ends when cancelAll() marks the decode as cancelled; then no result is found and
// the answer is false.
bool DecodeWorker::claim(PictureName key, Result& out) {
    std::unique_lock<std::mutex> lock(mutex_);
    const auto queued =
        std::find_if(queued_.begin(), queued_.end(), [key](const Job& j) { return j.key == key; });
    if (queued != queued_.end()) {
        queued_.erase(queued);
        return false;
    }
    done_.wait(lock, [this, key] { return !busy_ || busyKey_ != key || busyCancelled_; });
    const auto found =
        std::find_if(finished_.begin(), finished_.end(), [key](const Result& r) { return r.key == key; });
    if (found == finished_.end()) return false;
    finishedBytes_ -= found->picture.image.bytes();
    out = std::move(*found);
    finished_.erase(found);
    lock.unlock();
    wake_.notify_one();
    return true;
}

void DecodeWorker::cancelAll() {
    // Declared outside the locked block, so the pictures are freed after the mutex is released.
    std::vector<Result> dropped;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queued_.clear();
        dropped.swap(finished_);
        finishedBytes_ = 0;
        if (busy_) busyCancelled_ = true;
        done_.notify_all();
    }
}

std::size_t DecodeWorker::outstanding() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queued_.size() + finished_.size() + (busy_ && !busyCancelled_ ? 1 : 0);
}

bool DecodeWorker::decoding(PictureName key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return busy_ && !busyCancelled_ && busyKey_ == key;
}

void DecodeWorker::waitUntilIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    // busy_ is false between two jobs as well; mayStart() keeps the wait going while another job
    // is about to begin.
    done_.wait(lock, [this] { return !busy_ && !mayStart(); });
}

}  // namespace engine::picture
