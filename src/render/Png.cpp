#include "render/Renderer.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace render {
namespace {

struct PngDeleter {
    void operator()(unsigned char* png) const { std::free(png); }
};

// Writes into a new file beside `path` and renames it there only once every byte is written, so a full
// disk leaves no cut image behind and never the old file half replaced.
bool WriteWhole(const std::string& path, const unsigned char* bytes, std::size_t size, std::string& error) {
    std::string part = path + ".part-XXXXXX";
    const int fd = ::mkstemp(part.data());
    if (fd < 0) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    // The permissions a plain new file gets, not mkstemp's owner-only ones.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    int failure = ::fchmod(fd, 0666 & ~mask) == 0 ? 0 : errno;
    std::size_t done = 0;
    while (done < size && failure == 0) {
        const ssize_t n = ::write(fd, bytes + done, size - done);
        if (n > 0)
            done += static_cast<std::size_t>(n);
        else if (n < 0 && errno != EINTR)
            failure = errno;
    }
    if (::close(fd) != 0 && failure == 0) failure = errno;
    if (failure == 0 && std::rename(part.c_str(), path.c_str()) != 0) failure = errno;
    if (failure != 0) {
        ::unlink(part.c_str());
        error = "cannot write " + path + ": " + std::strerror(failure);
        return false;
    }
    return true;
}

} // namespace

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string& error) {
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        error = "no frame to write";
        return false;
    }
    int size = 0;
    const std::unique_ptr<unsigned char, PngDeleter> png(
        stbi_write_png_to_mem(rgba.data(), width * 4, width, height, 4, &size));
    if (!png || size <= 0) {
        error = "cannot encode the frame for " + path;
        return false;
    }
    return WriteWhole(path, png.get(), static_cast<std::size_t>(size), error);
}

} // namespace render
