#pragma once

#include "support/TempDir.h"

#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace test {

// A small tmpfs of one test's own, for the conditions of a real filesystem: full, read-only. Mounting
// needs the right to mount (root). Without it the folder is a plain one: it cannot fill, and is made
// read-only by its permissions, which bind everyone but root. Reason() says why a condition cannot be
// made, for GTEST_SKIP.
class TempMount {
public:
    explicit TempMount(const std::string& size = "1m") {
        const std::string options = "size=" + size + ",mode=0755";
        if (::mount("tmpfs", Path().c_str(), "tmpfs", 0, options.c_str()) == 0)
            m_mounted = true;
        else
            m_reason = "cannot mount a tmpfs here (" + std::string(std::strerror(errno)) + ")";
    }
    ~TempMount() {
        if (m_mounted) ::umount2(Path().c_str(), MNT_DETACH);
    }
    TempMount(const TempMount&) = delete;
    TempMount& operator=(const TempMount&) = delete;

    bool CanFill() const { return m_mounted; }
    bool CanMakeReadOnly() const { return m_mounted || ::geteuid() != 0; }
    const std::string& Reason() const { return m_reason; }
    std::string Path() const { return m_dir.Path().string(); }
    std::string File(const std::string& name) const { return m_dir.File(name); }

    // Writes a filler file until no byte is left. Returns false when the disk never filled.
    bool Fill() const {
        std::ofstream out(File("filler"), std::ios::binary);
        const std::vector<char> block(4096, 'x');
        for (int i = 0; i < 1 << 20; ++i)
            if (!out.write(block.data(), static_cast<std::streamsize>(block.size())) || !out.flush())
                return true;
        return false;
    }
    // Writes a filler file until about `bytes` are left free. False when that much was never free.
    bool FillLeaving(std::size_t bytes) const {
        struct statvfs fs {};
        if (::statvfs(Path().c_str(), &fs) != 0) return false;
        const std::size_t free = static_cast<std::size_t>(fs.f_bavail) * fs.f_frsize;
        if (free < bytes) return false;
        std::ofstream out(File("filler"), std::ios::binary);
        const std::vector<char> block(4096, 'x');
        for (std::size_t written = 0; written + block.size() <= free - bytes; written += block.size())
            if (!out.write(block.data(), static_cast<std::streamsize>(block.size()))) return false;
        return static_cast<bool>(out.flush());
    }
    void Free() const {
        std::error_code ec;
        std::filesystem::remove(File("filler"), ec);
    }
    // Remounts read-only or back read-write (or takes and gives back the write permissions of the
    // folder and its files). False when that was refused.
    bool SetReadOnly(bool readOnly) const {
        if (m_mounted) {
            const unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
            return ::mount("tmpfs", Path().c_str(), "tmpfs", flags, nullptr) == 0;
        }
        namespace fs = std::filesystem;
        const fs::perm_options how = readOnly ? fs::perm_options::remove : fs::perm_options::add;
        std::error_code ec;
        for (const auto& item : fs::directory_iterator(Path(), ec))
            fs::permissions(item.path(), fs::perms::owner_write, how, ec);
        fs::permissions(Path(), fs::perms::owner_write, how, ec);
        return !ec;
    }

private:
    TempDir m_dir;
    bool m_mounted = false;
    std::string m_reason;
};

} // namespace test
