#pragma once
// Pictures decoded on a thread of their own, ahead of the frame that draws them: the renderer's
// streamer hands over what a coming screen will draw (and the particle files' embedded images),
// and takes back decoded images to make textures of on the loop's thread. The worker reads a
// file a piece at a time through assets::readLocatedAt() and decodes it with PictureDecoder.h
// under the limits each job carries, so its pictures pass the same checks as any other. It needs
// no renderer.
//
// It yields to the loop: on Linux and Android its thread lowers its own scheduling priority by
// kNice steps from the thread that made it (setpriority on the thread's own id: a thread's nice
// value is its own there), which from a foreground app's 0 is Android's
// THREAD_PRIORITY_BACKGROUND. So on a busy or small CPU the loop's frames come first and decoding
// takes what is left, while it still runs, unlike an idle-only thread, when the loop waits on it
// or other processes keep the CPU busy. The thread is named kThreadName. It starts with the first
// job and is joined when this is destroyed.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/picture/DecodedImage.h"
#include "engine/picture/PictureLimits.h"
#include "engine/scene/PictureName.h"

namespace engine::picture {

class DecodeWorker {
public:
    static constexpr int kNice = 10;
    static constexpr const char* kThreadName = "tidynest-decode";

    struct Job {
        PictureName key;       // copied only: the worker never reads the name table
        std::string location;  // a file, where the asset source found it
        std::shared_ptr<const std::vector<std::uint8_t>> embedded;  // or an embedded image's bytes
        Limits limits;
        PixelFormat format = PixelFormat::Bgra8888;
        // What its header says it decodes to (0 when unknown, as an embedded image's is): the
        // largest are decoded first, and none while too much waits (setMostWaiting).
        std::uint64_t bytes = 0;
    };
    struct Result {
        PictureName key;
        Decoded picture;  // picture.refusal says why there is no image
        bool embedded = false;
    };

    DecodeWorker() = default;
    ~DecodeWorker();
    DecodeWorker(const DecodeWorker&) = delete;
    DecodeWorker& operator=(const DecodeWorker&) = delete;

    // Queued after every job of at least its bytes: the largest first, so that the last on its way
    // to a texture, while the others are textures already, is a small one.
    void submit(Job job);
    // Before everything queued: a picture that is drawn without it meanwhile (an embedded one).
    void submitFirst(Job job);
    // Moves up to `most` finished results into `out` (cleared first), in the order they finished.
    void takeFinished(std::vector<Result>& out, std::size_t most = SIZE_MAX);
    // The worker decodes no further while `most` results wait to be taken, nor starts a picture
    // that would take the bytes decoded and not yet textures (here, and with whoever took them:
    // setHeldElsewhere) past `mostBytes`, unless none is on its way, so decoded pictures
    // (megabytes each) do not pile up beside the textures being made of them. Unlimited unless set.
    void setMostWaiting(std::size_t most, std::uint64_t mostBytes = UINT64_MAX);
    // The bytes of decoded pictures taken from it and not yet textures (they count in transit).
    void setHeldElsewhere(std::uint64_t bytes);
    // The result for `key`: a finished one at once; one being decoded once it is done; false when
    // it is still queued (it is taken off the queue: the caller decodes it itself) or unknown.
    bool claim(PictureName key, Result& out);
    // Forgets every job, queued, under way or finished; a result under way is thrown away.
    void cancelAll();
    // Jobs not yet taken back, queued, under way or finished.
    std::size_t outstanding() const;
    // Whether the worker is decoding `key` now.
    bool decoding(PictureName key) const;
    // Waits until nothing is queued or under way, or the worker waits for its results to be
    // taken (tests, and start-up measurements).
    void waitUntilIdle();

    // What a job decodes to, on the calling thread: the worker's own step, for a picture drawn
    // before the worker had it.
    static Result decode(const Job& job);

private:
    void start();
    void run();
    // Whether the next job may start now (under the lock).
    bool mayStart() const;

    mutable std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<Job> queued_;
    std::vector<Result> finished_;
    bool busy_ = false;  // the worker holds a job
    PictureName busyKey_;
    bool busyCancelled_ = false;
    bool stopping_ = false;
    std::size_t mostWaiting_ = SIZE_MAX;
    std::uint64_t mostInTransit_ = UINT64_MAX, finishedBytes_ = 0, heldElsewhere_ = 0;
    std::thread worker_;  // last: started once the members above exist
};

}  // namespace engine::picture
