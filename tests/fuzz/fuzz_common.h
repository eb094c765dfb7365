// What the fuzz targets share: the check that ends a run, and a folder of
// their own in memory (/dev/shm where there is one) for the files they read
// and write, removed again when the run ends.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace fuzz {

inline void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "check failed: %s\n", what);
    std::abort();
  }
}

// The folder, made on first use; the files in it go with it at the end.
inline const std::string& folder() {
  // Kept in a plain array, which outlives the string at the exit.
  static char made[] = "/dev/shm/lexitorium-fuzz-XXXXXX";
  static const std::string dir = [] {
    if (access("/dev/shm", W_OK) != 0) std::strcpy(made, "/tmp/lexitorium-fuzz-XXXXXX");  // shorter
    if (mkdtemp(made) == nullptr) std::abort();
    std::atexit([] {
      if (DIR* d = opendir(made)) {
        while (const dirent* e = readdir(d))
          if (const std::string_view n = e->d_name; n != "." && n != "..")
            unlink((std::string(made) + '/').append(n).c_str());
        closedir(d);
      }
      rmdir(made);
    });
    return std::string(made);
  }();
  return dir;
}

// Writes the bytes as the file name in the folder; its full name.
inline std::string put_file(const char* name, const std::uint8_t* data, std::size_t size) {
  const std::string path = folder() + '/' + name;
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  check(fd >= 0 && write(fd, data, size) == static_cast<ssize_t>(size) && close(fd) == 0, "cannot write input");
  return path;
}

// The whole file, or "" when it cannot be read.
inline std::string get_file(const std::string& path) {
  std::string out;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return out;
  char buf[65536];
  // A short read of a regular file is its end: no read more to be told so.
  for (ssize_t n = sizeof buf; n == sizeof buf && (n = read(fd, buf, sizeof buf)) > 0;)
    out.append(buf, static_cast<std::size_t>(n));
  close(fd);
  return out;
}

}  // namespace fuzz
