#include "engine/store/FolderLock.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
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

// The process holding a flock on the file of `st`, from /proc/locks ("1: FLOCK ADVISORY WRITE
// <pid> <major>:<minor>:<inode> 0 EOF", the device numbers in hexadecimal); 0 when not shown.
pid_t lockHolder(const struct stat& st) {
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);) {
        std::istringstream words(line);
        std::string number, kind, mode, access, where;
        long pid = 0;
        if (!(words >> number >> kind)) continue;
        if (kind == "->") words >> kind;  // a waiter
        if (!(words >> mode >> access >> pid >> where) || kind != "FLOCK") continue;
        unsigned major = 0, minor = 0;
        unsigned long long inode = 0;
        if (std::sscanf(where.c_str(), "%x:%x:%llu", &major, &minor, &inode) != 3) continue;
        if (inode == st.st_ino && major == major(st.st_dev) && minor == minor(st.st_dev) && pid != ::getpid())
            return static_cast<pid_t>(pid);
    }
    return 0;
}

std::string procText(pid_t pid, const char* what) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + what);
    std::string text;
    std::getline(in, text);
    return text;
}

std::string exeOf(const std::string& proc) {
    char target[PATH_MAX];
    const ssize_t n = ::readlink((proc + "/exe").c_str(), target, sizeof target - 1);
    return n > 0 ? std::string(target, static_cast<std::size_t>(n)) : std::string();
}

// Whether `pid` runs the program at `self`: its own executable, or one of its arguments (a
// program run by an emulator, as qemu-user runs the ARM builds' tests, has the emulator as its
// executable and the program among its arguments).
bool runs(pid_t pid, const std::string& self) {
    const std::string proc = "/proc/" + std::to_string(pid);
    if (self.empty()) return false;
    if (exeOf(proc) == self) return true;
    std::ifstream in(proc + "/cmdline", std::ios::binary);
    for (std::string argument; std::getline(in, argument, '\0');) {
        char resolved[PATH_MAX];
        if (::realpath(argument.c_str(), resolved) && self == resolved) return true;
    }
    return false;
}

long uidOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("Uid:", 0) == 0) return std::stol(line.substr(4));
    return -1;
}

}  // namespace

std::string FolderLock::holder() const {
    struct stat st {};
    if (::stat(folder_.c_str(), &st) != 0) return "a process this game cannot see";
    const pid_t pid = lockHolder(st);
    if (pid == 0) return "a process this game cannot see";
    const long uid = uidOf(pid);
    if (uid == static_cast<long>(::getuid()) && runs(pid, exeOf("/proc/self")))
        return "another running game (process " + std::to_string(pid) + ")";
    std::string program = procText(pid, "comm");
    if (program.empty()) program = "?";
    return "process " + std::to_string(pid) + " (" + program + ") of user " +
           (uid >= 0 ? std::to_string(uid) : std::string("?")) + ", not a game of this user";
}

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
