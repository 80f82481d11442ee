#pragma once

#include "TempFolder.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <stdexcept>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

// A small file system that only this test process sees, for saves onto a full disk: the
// process moves into a mount namespace of its own (with a user namespace of its own when
// it is not root) and mounts a tmpfs there over an empty folder. Nothing is mounted where
// the machine sees it, and the mount goes with the process at the latest. Make it before
// the test starts any thread: the threads made before keep the machine's namespace, and a
// process with threads cannot take a user namespace.
class FullFileSystem {
public:
    FullFileSystem()
    {
        const std::string uidMap = "0 " + std::to_string(getuid()) + " 1\n";
        const std::string gidMap = "0 " + std::to_string(getgid()) + " 1\n";
        if (unshare(CLONE_NEWNS) != 0) {
            if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 || !WriteProcFile("/proc/self/setgroups", "deny") ||
                !WriteProcFile("/proc/self/uid_map", uidMap) || !WriteProcFile("/proc/self/gid_map", gidMap)) {
                reason_ = std::string("no mount namespace of its own: ") + std::strerror(errno);
                return;
            }
        }
        // Private, so that the mount does not spread back to the machine's namespace.
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("vell_full", Path().c_str(), "tmpfs", 0, "size=128k,mode=0777") != 0) {
            reason_ = std::string("no tmpfs: ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
    }
    ~FullFileSystem()
    {
        if (mounted_)
            umount2(Path().c_str(), MNT_DETACH);
    }
    FullFileSystem(const FullFileSystem&) = delete;
    FullFileSystem& operator=(const FullFileSystem&) = delete;

    // Whether the machine allows the mount; Reason() says why not.
    bool Available() const { return mounted_; }
    const std::string& Reason() const { return reason_; }
    // The top folder of the file system.
    std::string Path() const { return mountPoint_.Path().string(); }

    // Takes every free block with a file of its own, until Empty.
    void Fill() const
    {
        const int fd = open(Filler().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            throw std::runtime_error("cannot create " + Filler() + ": " + std::strerror(errno));
        const std::string block(4096, 'f');
        while (write(fd, block.data(), block.size()) > 0) {
        }
        while (write(fd, "f", 1) > 0) {
        }
        close(fd);
    }
    void Empty() const { unlink(Filler().c_str()); }

private:
    std::string Filler() const { return Path() + "/filler"; }

    static bool WriteProcFile(const char* path, const std::string& text)
    {
        const int fd = open(path, O_WRONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        close(fd);
        return written;
    }

    TempFolder mountPoint_;
    bool mounted_ = false;
    std::string reason_;
};
