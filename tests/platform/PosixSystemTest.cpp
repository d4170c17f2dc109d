/*
 * Tests PosixSystem's single-instance lock, its stderr message and its clock, each in a fresh
 * runtime folder the fixture points XDG_RUNTIME_DIR at. Contention is checked across processes: a
 * forked child builds its own PosixSystem, tries the lock and reports the result through its exit
 * status. It ends without releasing, so the tests also show that a lock does not outlive its
 * process. Other cases put a symbolic link, a folder or a folder others can write in the way and
 * check that the lock is refused or not made there, and that what was found is left untouched.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/PosixSystem.h"

namespace PosixSystemTest_file {

namespace fs = std::filesystem;
using platform::PosixSystem;

namespace {

// A private runtime folder of our own, so the tests never meet the game's real lock.
class PosixSystemTest : public testing::Test {
  protected:
    // mkdtemp fills in the X's in place, so pattern holds the created path afterwards; the 1 lets
    // setenv overwrite any value already set.
    void SetUp() override {
        char pattern[] = "/tmp/posix-system-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        runtime_ = pattern;
        setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
    }
    // Drops the override and removes the folder together with any lock files left in it.
    void TearDown() override {
        unsetenv("XDG_RUNTIME_DIR");
        fs::remove_all(runtime_);
    }

    std::string runtime_;
    const std::string lock_ = "LockTest";
};

// Tries the lock from another process, which then ends without releasing it.
bool AcquireInChild(const std::string& name) {
    // The child leaves through _exit, so it skips atexit handlers and stdio flushing inherited
    // from the parent through fork.
    pid_t pid = fork();
    if (pid == 0) {
        PosixSystem other(true);
        _exit(other.AcquireInstanceLock(name) ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child that was killed by a signal or crashed counts as not having acquired the lock.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The refusal lasts only while the lock is held: after the release a second child succeeds.
TEST_F(PosixSystemTest, SecondProcessIsRefusedWhileTheLockIsHeld) {
    PosixSystem system(true);
    ASSERT_TRUE(system.AcquireInstanceLock(lock_));
    EXPECT_FALSE(AcquireInChild(lock_));
    system.ReleaseInstanceLock();
    EXPECT_TRUE(AcquireInChild(lock_));
}

TEST_F(PosixSystemTest, LockOfAProcessThatEndedIsFree) {
    // The child takes the lock and ends without releasing it, as a crash would.
    ASSERT_TRUE(AcquireInChild(lock_));
    PosixSystem system(true);
    EXPECT_TRUE(system.AcquireInstanceLock(lock_));
}

// Each name has its own lock file, so holding one name does not block another.
TEST_F(PosixSystemTest, OtherNamesAreOtherLocks) {
    PosixSystem system(true);
    ASSERT_TRUE(system.AcquireInstanceLock(lock_));
    EXPECT_TRUE(AcquireInChild(lock_ + "2"));
}

// The lock path is a symbolic link to an ordinary file. Acquiring must fail and leave the link,
// the target's content and its 0644 mode unchanged.
TEST_F(PosixSystemTest, SymlinkAtTheLockPathIsNotFollowed) {
    fs::path victim = fs::path(runtime_) / "victim";
    std::ofstream(victim) << "keep";
    chmod(victim.c_str(), 0644);
    fs::create_symlink(victim, fs::path(runtime_) / (lock_ + ".lock"));

    PosixSystem system(true);
    bool acquired = system.AcquireInstanceLock(lock_);
    system.ReleaseInstanceLock();

    EXPECT_FALSE(acquired);
    EXPECT_TRUE(fs::is_symlink(fs::path(runtime_) / (lock_ + ".lock")));
    std::string content;
    std::ifstream(victim) >> content;
    EXPECT_EQ(content, "keep");
    struct stat st;
    ASSERT_EQ(stat(victim.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

// A folder or a symbolic link at the lock file's place is not another running copy: the failure
// says what is in the way.
TEST_F(PosixSystemTest, SomethingInTheLockFilesPlaceIsNamedAsTheCause) {
    // A lock acquired normally reports an empty problem.
    PosixSystem free(true);
    ASSERT_TRUE(free.AcquireInstanceLock(lock_));
    EXPECT_EQ(free.InstanceLockProblem(), "");
    free.ReleaseInstanceLock();

    const fs::path place = fs::path(runtime_) / (lock_ + "2.lock");
    fs::create_directory(place);
    PosixSystem system(true);
    EXPECT_FALSE(system.AcquireInstanceLock(lock_ + "2"));
    EXPECT_NE(system.InstanceLockProblem().find(lock_ + "2.lock"), std::string::npos);
    // A folder in the way must be named by its path, together with the system's text for EISDIR.
    EXPECT_NE(system.InstanceLockProblem().find(std::strerror(EISDIR)), std::string::npos);

    // A dangling link must also fail with some problem text; its wording is not checked.
    fs::create_symlink("/nowhere", fs::path(runtime_) / (lock_ + "3.lock"));
    EXPECT_FALSE(system.AcquireInstanceLock(lock_ + "3"));
    EXPECT_NE(system.InstanceLockProblem(), "");

    // Held by another process: no problem to name.
    ASSERT_TRUE(system.AcquireInstanceLock(lock_));
    // A second PosixSystem in the same process is refused while the lock is held, yet reports no
    // problem.
    PosixSystem second(true);
    EXPECT_FALSE(second.AcquireInstanceLock(lock_));
    EXPECT_EQ(second.InstanceLockProblem(), "");
}

// lstat examines the path itself, so a link would not pass as a regular file; no group or other
// permission bits may be set.
TEST_F(PosixSystemTest, LockFileIsPrivate) {
    PosixSystem system(true);
    ASSERT_TRUE(system.AcquireInstanceLock(lock_));
    struct stat st;
    ASSERT_EQ(lstat((fs::path(runtime_) / (lock_ + ".lock")).c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 077, 0u);
}

// A runtime folder anyone can write must not receive the lock. The process id keeps the name
// unique, and the last line removes a lock file that may have been made in the fallback folder.
TEST_F(PosixSystemTest, RuntimeFolderOthersCanWriteIsNotUsed) {
    chmod(runtime_.c_str(), 0777);
    PosixSystem system(true);
    std::string name = "LockTest-" + std::to_string(getpid());
    system.AcquireInstanceLock(name); // may take the fallback folder under /tmp
    system.ReleaseInstanceLock();
    EXPECT_FALSE(fs::exists(fs::path(runtime_) / (name + ".lock")));
    fs::remove(fs::path("/tmp/ostrevane-" + std::to_string(getuid())) / (name + ".lock"));
}

// Caption and text are joined by a colon and a space and ended with a newline; the UTF-8 bytes
// must pass through unchanged.
TEST_F(PosixSystemTest, ShowMessageWritesCaptionAndTextToStderr) {
    PosixSystem system(true);
    testing::internal::CaptureStderr();
    system.ShowMessage("多重起動不可", "既に起動していますよ");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "多重起動不可: 既に起動していますよ\n");
}

// NowMs must advance by at least the 20 ms requested from SleepMs.
TEST_F(PosixSystemTest, SleepAdvancesTheMonotonicClock) {
    PosixSystem system(true);
    double before = system.NowMs();
    system.SleepMs(20);
    EXPECT_GE(system.NowMs() - before, 20.0);
}

} // namespace

} // namespace PosixSystemTest_file
