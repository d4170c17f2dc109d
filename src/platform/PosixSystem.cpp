#include "PosixSystem.h"

#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace platform {

namespace {

void ReportLockProblem(const std::string& what, int error) {
    std::fprintf(stderr, "instance lock: %s: %s\n", what.c_str(), std::strerror(error));
}

// A folder only we can write to, opened without following a symlink; -1 when it is not one.
int OpenPrivateDir(const std::string& path, bool report) {
    int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (report) {
            ReportLockProblem(path, errno);
        }
        return -1;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || st.st_uid != getuid() || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        if (report) {
            std::fprintf(stderr, "instance lock: %s is not a private folder of this user\n", path.c_str());
        }
        close(fd);
        return -1;
    }
    return fd;
}

int OpenRuntimeDir() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/') {
        int fd = OpenPrivateDir(runtime, false);
        if (fd >= 0) {
            return fd;
        }
    }
    std::string fallback = "/tmp/ostrevane-" + std::to_string(getuid());
    if (mkdir(fallback.c_str(), 0700) != 0 && errno != EEXIST) {
        ReportLockProblem(fallback, errno);
        return -1;
    }
    return OpenPrivateDir(fallback, true);
}

std::string LockFileName(const std::string& name) {
    std::string file = name.empty() ? "instance" : name;
    for (char& c : file) {
        if (c == '/') {
            c = '_';
        }
    }
    return file + ".lock";
}

} // namespace

PosixSystem::~PosixSystem() {
    ReleaseInstanceLock();
}

void PosixSystem::ShowMessage(const std::string& caption, const std::string& text) {
    if (caption.empty()) {
        std::fprintf(stderr, "%s\n", text.c_str());
    } else {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    }
    std::fflush(stderr);
    if (!headless_ && SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption.c_str(), text.c_str(), nullptr);
    }
}

bool PosixSystem::AcquireInstanceLock(const std::string& name) {
    lockProblem_.clear();
    int dirFd = OpenRuntimeDir();
    if (dirFd < 0) {
        lockProblem_ = "no private folder for the lock file ($XDG_RUNTIME_DIR or /tmp/ostrevane-" +
                       std::to_string(getuid()) + ")";
        return false;
    }
    std::string file = LockFileName(name);
    // Never through a symlink: someone else could point it at a file of ours.
    int fd = openat(dirFd, file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    int openError = errno;
    close(dirFd);
    if (fd < 0) {
        // A folder or a symbolic link in the lock file's place: not another copy of the game.
        ReportLockProblem(file, openError);
        lockProblem_ = file + ": " + std::strerror(openError);
        return false;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd); // held by another process
        return false;
    }
    ReleaseInstanceLock();
    lockFd_ = fd;
    return true;
}

void PosixSystem::ReleaseInstanceLock() {
    if (lockFd_ < 0) {
        return;
    }
    // The file stays: removing it would let a third process lock a new file while a second
    // still waits on the old one.
    flock(lockFd_, LOCK_UN);
    close(lockFd_);
    lockFd_ = -1;
}

double PosixSystem::NowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

void PosixSystem::SleepMs(int ms) {
    if (ms <= 0) {
        return;
    }
    timespec left{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

void PosixSystem::SetScreenSaverEnabled(bool enabled) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        return;
    }
    if (enabled) {
        SDL_EnableScreenSaver();
    } else {
        SDL_DisableScreenSaver();
    }
}

} // namespace platform
