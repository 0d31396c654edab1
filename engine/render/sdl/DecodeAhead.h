#pragma once
// Pictures decoded into SDL surfaces on a worker thread of their own, ahead of the frame that
// draws them: the texture cache hands over what a coming screen will draw, and takes back the
// surfaces to make textures of on the loop's thread (SDL's renderer is not thread-safe). The
// worker reads the bytes through assets::readLocated() and decodes them with decodePicture(),
// within the limits each job carries, so its pictures pass the same checks as any other. It
// touches no renderer; it starts with the first job and is joined when this is destroyed.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/sdl/PictureDecoder.h"
#include "engine/scene/PictureName.h"

namespace engine::sdl {

class DecodeAhead {
public:
    struct Job {
        PictureName key;        // copied only: the worker never reads the name table
        std::string location;   // where the asset source found it
        PictureLimits limits;
        std::uint64_t maxFileBytes = 0;
        // A picture without alpha (decoded 3 bytes a pixel) is converted to this format here, as
        // SDL would convert it when making its texture, so the loop's thread only copies it; 0
        // leaves it as decoded.
        std::uint32_t formatWithoutAlpha = 0;
    };
    struct Result {
        PictureName key;
        std::string location;
        bool unread = false;  // the asset source could not read it
        DecodedPicture picture;
    };

    DecodeAhead() = default;
    ~DecodeAhead();
    DecodeAhead(const DecodeAhead&) = delete;
    DecodeAhead& operator=(const DecodeAhead&) = delete;

    void submit(Job job);
    // Moves up to `most` finished results into `out` (cleared first), in the order they
    // finished.
    void takeFinished(std::vector<Result>& out, std::size_t most = SIZE_MAX);
    // The worker decodes no further while this many results wait to be taken, so decoded
    // pictures (megabytes each) do not pile up faster than they become textures. Unlimited
    // unless set.
    void setMostWaiting(std::size_t most);
    // The result for `key`: a finished one at once; one being decoded once it is done; false when
    // it is still queued (it is taken off the queue: the caller decodes it itself) or unknown.
    bool claim(PictureName key, Result& out);
    // Forgets every job, queued, under way or finished; a result under way is thrown away.
    void cancelAll();
    // Jobs not yet taken back, queued, under way or finished.
    std::size_t outstanding() const;
    // Waits until nothing is queued or under way, or the worker waits for its results to be
    // taken (tests, and start-up measurements).
    void waitUntilIdle();

private:
    void run();

    mutable std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<Job> queued_;
    std::vector<Result> finished_;
    bool busy_ = false;                  // the worker holds a job
    PictureName busyKey_;
    bool busyCancelled_ = false;
    bool stopping_ = false;
    std::size_t mostWaiting_ = SIZE_MAX;
    std::thread worker_;                 // last: started once the members above exist
};

}  // namespace engine::sdl
