#include "engine/store/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>

namespace engine {

// The folder's open descriptor that holds the lock, one per folder per process: flock belongs to
// an open descriptor, so a second descriptor of the same process would find the first one's lock
// in its way. The last store to let go closes it, which drops the lock.
struct FolderLock::Shared {
    int fd = -1;
    ~Shared() {
        if (fd >= 0) ::close(fd);
    }
};

namespace {

struct Key {
    dev_t device;
    ino_t inode;
    pid_t process;  // a forked child inherits the table, not the lock's ownership
    auto operator<=>(const Key&) const = default;
};

std::mutex g_mutex;
std::map<Key, std::weak_ptr<FolderLock::Shared>>& table() {
    static std::map<Key, std::weak_ptr<FolderLock::Shared>> held;
    return held;
}

}  // namespace

FolderLock::FolderLock(std::string folder) : folder_(std::move(folder)) { retry(); }

FolderLock::~FolderLock() {
    const std::lock_guard<std::mutex> guard(g_mutex);
    held_.reset();
}

FolderLock::State FolderLock::retry() {
    if (state_ != State::NoFolder) return state_;
    const int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        const int code = errno;
        state_ = code == ENOENT ? State::NoFolder : State::Unavailable;
        if (state_ == State::Unavailable)
            problem_ = std::string("cannot open the folder: ") + std::strerror(code);
        return state_;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        problem_ = std::string("cannot tell the folder: ") + std::strerror(errno);
        ::close(fd);
        return state_ = State::Unavailable;
    }
    const std::lock_guard<std::mutex> guard(g_mutex);
    auto& entry = table()[Key{st.st_dev, st.st_ino, ::getpid()}];
    if (auto shared = entry.lock()) {  // another store of this process holds it already
        ::close(fd);
        held_ = std::move(shared);
        return state_ = State::Held;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int code = errno;
        ::close(fd);
        if (code == EWOULDBLOCK) return state_ = State::HeldByAnother;
        problem_ = std::string("cannot lock the folder: ") + std::strerror(code);
        return state_ = State::Unavailable;
    }
    auto shared = std::make_shared<Shared>();
    shared->fd = fd;
    entry = shared;
    held_ = std::move(shared);
    return state_ = State::Held;
}

}  // namespace engine
