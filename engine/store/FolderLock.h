#pragma once
// One game per data folder: an advisory lock (flock) on the folder itself, taken by the first
// store of a process and shared by any other store of the same process on that folder. A second
// process finds it held and does not write there. The kernel drops the lock when its process
// ends, however it ends, so a killed game never leaves the folder locked. Works on any local
// Linux file system, Android's internal storage among them.
#include <memory>
#include <string>

namespace engine {

class FolderLock {
public:
    enum class State {
        Held,           // this process holds the folder: it may write and tidy it
        HeldByAnother,  // a live process holds it: write nothing, remove nothing
        NoFolder,       // the folder is not there (yet): try again once it is made
        Unavailable,    // the lock cannot be taken here (see problem()); carry on as the only game
    };

    // Takes the lock on `folder` now if it can; try() again later (after the folder is made).
    explicit FolderLock(std::string folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Tries again while the folder was missing; the state after. A lock found held by another
    // process stays so: this process's state may be older than what that one saved.
    State retry();
    State state() const { return state_; }
    const std::string& problem() const { return problem_; }
    // Whether this process may write and tidy the folder: unless another live process holds it.
    bool mayWrite() const { return state_ != State::HeldByAnother; }
    // Who holds the folder when another process does, as the kernel's lock table tells it: "another
    // running game (process N)" when that process runs this same program as this user, else the
    // process, its program and its user ("process N (sleep) of user 1000, not a game of this
    // user"), or "a process this game cannot see" when the table does not show it.
    std::string holder() const;

    struct Shared;  // the descriptor holding the lock, shared by one process's stores

private:
    std::string folder_;
    std::shared_ptr<Shared> held_;
    State state_ = State::NoFolder;
    std::string problem_;
};

}  // namespace engine
