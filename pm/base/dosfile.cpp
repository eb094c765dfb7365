// File name editing, reading, copying, replacing and deleting.

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "pm/base/cp850.h"
#include "pm/base/dosfile.h"

namespace {

// ---- Name editing --------------------------------------------------------

struct Parts {
  std::string_view name;
  std::string_view ext;
  bool dot = false;
};

// Splits at the last dot. For a source name a dot in front does not start
// an extension: ".LXT" is a name of its own, as the file system sees it.
Parts split(std::string_view s, bool leading_dot_is_name) {
  const std::size_t dot = s.rfind('.');
  if (dot == std::string_view::npos || (leading_dot_is_name && dot == 0)) return {s, {}, false};
  return {s.substr(0, dot), s.substr(dot + 1), true};
}

// One part of the template over the same part of the source. Every template
// character but '*' stands for one source position.
std::string edit_part(std::string_view src, std::string_view tpl) {
  std::string out;
  std::size_t i = 0;
  for (const char c : tpl) {
    if (c == '*') {
      if (i < src.size()) out += src.substr(i);
      i = src.size();
    } else {
      if (c != '?')
        out += c;
      else if (i < src.size())
        out += src[i];
      ++i;
    }
  }
  return out;
}

// ---- The gate of the writing calls --------------------------------------

struct Gate {
  DosWriteHook hook;
  ULONG calls = 0;
};

// LEXITO_WRITE_FAULT and LEXITO_WRITE_CHUNK, for the program run by a
// harness (dosfile.h). Anything else in them sets nothing.
DosWriteHook hook_from_environment() {
  DosWriteHook h;
  if (const char* chunk = std::getenv("LEXITO_WRITE_CHUNK")) h.chunk = std::strtoul(chunk, nullptr, 10);
  const char* fault = std::getenv("LEXITO_WRITE_FAULT");
  if (fault == nullptr) return h;
  const std::string_view f = fault;
  char* rest = nullptr;
  if (f == "trace") {
    h.watch = [](ULONG call, const char* what, const std::string& target) {
      std::fprintf(stderr, "lexitorium: write call %lu: %s %s\n", static_cast<unsigned long>(call), what,
                   target.c_str());
    };
  } else if (f.starts_with("stop:")) {
    h.at = std::strtoul(fault + 5, &rest, 10);
  } else if (f.starts_with("fail:")) {
    h.at = std::strtoul(fault + 5, &rest, 10);
    const std::string_view err = *rest == ':' ? rest + 1 : "";
    h.error = err == "ENOSPC" ? ENOSPC : err == "EIO" ? EIO : 0;
    if (h.error == 0) h.at = 0;  // an errno we do not know: no fault rather than a stop
  }
  return h;
}

Gate& gate() {
  static Gate g{hook_from_environment()};
  return g;
}

// Whether the call may be made; false with errno set when the hook fails it.
bool pass(const char* what, const std::string& target) {
  Gate& g = gate();
  const ULONG call = ++g.calls;
  if (g.hook.watch) g.hook.watch(call, what, target);
  if (call != g.hook.at) return true;
  if (g.hook.error == 0) {
    raise(SIGSTOP);  // a harness kills us here
    return true;
  }
  errno = g.hook.error;
  return false;
}

// ---- Files ---------------------------------------------------------------

// The folder part of a native name, "" for the current folder.
std::string folder_of(const std::string& native) {
  const std::size_t slash = native.rfind('/');
  return slash == std::string::npos ? std::string() : native.substr(0, slash + 1);
}

// errno after an operation on the native name: a missing file is told apart
// from a missing folder.
APIRET name_error(int err, const std::string& native) {
  if (err == ENOENT) {
    const std::string folder = folder_of(native);
    struct stat st;
    if (!folder.empty() && stat(folder.c_str(), &st) != 0) return ERROR_PATH_NOT_FOUND;
  }
  return DosErrorFromErrno(err);
}

APIRET read_error(int err) { return err == EIO ? ERROR_READ_FAULT : DosErrorFromErrno(err); }

APIRET write_error(int err) { return err == EIO ? ERROR_WRITE_FAULT : DosErrorFromErrno(err); }

// Forces a written file or a folder to the disk. The fuzzing build writes
// thousands of files a second to a memory file system and leaves out only
// this step, so that its write-back still runs through the same code.
int flush(int fd) {
#ifdef LEXITO_FUZZ_NO_FLUSH
  static_cast<void>(fd);
  return 0;
#else
  return fsync(fd);
#endif
}

// ---- Replacing a file by a temporary one -----------------------------------

// A file being replaced: the target and the temporary file beside it.
struct Replacement {
  explicit Replacement(std::string t) : target(std::move(t)) {}
  std::string target;  // the file system's name
  std::string temp;
  int fd = -1;
};

// The start of the temporary files' names of target: ".lexito-NAME.", or
// for a name too long to leave room, ".lexito-#" and a hash of it. Six
// characters of mkostemp follow.
std::string temp_stem(const std::string& target) {
  const std::string leaf = target.substr(folder_of(target).size());
  constexpr std::size_t kNameMax = 255;
  if (std::strlen(".lexito-") + leaf.size() + 1 + 6 <= kNameMax) return ".lexito-" + leaf + ".";
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (const char c : leaf) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return std::string(".lexito-#") + hex + ".";
}

// Removes what killed replacements of the same target left in folder:
// regular files named stem and six characters of mkostemp, owned by us, that
// no running replacement holds locked. Links are not followed.
void remove_leftovers(const std::string& folder, const std::string& stem) {
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return;
  const int dfd = dirfd(dir);
  while (const dirent* e = readdir(dir)) {
    const std::string_view n = e->d_name;
    if (n.size() != stem.size() + 6 || !n.starts_with(stem) ||
        !std::all_of(n.begin() + static_cast<std::ptrdiff_t>(stem.size()), n.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }))
      continue;
    const int fd = openat(dfd, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) continue;  // a link, gone meanwhile, or not ours to read
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() && flock(fd, LOCK_EX | LOCK_NB) == 0)
      unlinkat(dfd, e->d_name, 0);
    close(fd);
  }
  closedir(dir);
}

// Removes the leftovers of target and makes its temporary file, locked
// while it is written.
APIRET begin(Replacement& r) {
  const std::string folder = folder_of(r.target);
  const std::string stem = temp_stem(r.target);
  remove_leftovers(folder, stem);
  r.temp = folder + stem + "XXXXXX";
  if (!pass("create", r.target)) return name_error(errno, r.target);
  r.fd = mkostemp(r.temp.data(), O_CLOEXEC);
  if (r.fd < 0) return name_error(errno, r.target);
  flock(r.fd, LOCK_EX);  // a lock we do not get costs only that protection
  return NO_ERROR;
}

// Writes n bytes at p to the temporary file.
APIRET write_part(Replacement& r, const char* p, std::size_t n) {
  const ULONG chunk = gate().hook.chunk;
  while (n > 0) {
    if (!pass("write", r.target)) return write_error(errno);
    const ssize_t w = write(r.fd, p, chunk > 0 ? std::min<std::size_t>(n, chunk) : n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return write_error(errno);
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return NO_ERROR;
}

// Flushes the folder, so that a renamed name survives a power cut. A folder
// we may not open, or a file system that cannot flush one, counts as
// flushed. The fuzzing build, which flushes nothing, does not open it.
APIRET flush_folder(const Replacement& r) {
  int fd = -1;
#ifndef LEXITO_FUZZ_NO_FLUSH
  const std::string folder = folder_of(r.target);
  fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return NO_ERROR;
#endif
  int err = 0;
  if (!pass("fsync folder", r.target) || flush(fd) != 0) err = errno;
  if (fd >= 0) close(fd);
  return err == 0 || err == EINVAL || err == ENOTSUP ? NO_ERROR : write_error(err);
}

// Ends a replacement after its data were written with result rc: gives the
// temporary file its permission bits, flushes, closes and renames it over
// the target, and flushes the folder. Until the rename, any failure removes
// the temporary file and leaves the target as it was.
APIRET finish(Replacement& r, mode_t mode, APIRET rc) {
  if (rc == NO_ERROR && !(pass("chmod", r.target) && fchmod(r.fd, mode) == 0)) rc = DosErrorFromErrno(errno);
  if (rc == NO_ERROR && !(pass("fsync", r.target) && flush(r.fd) == 0)) rc = write_error(errno);
  if (rc == NO_ERROR) {
    const bool passed = pass("close", r.target);
    const int err = errno;
    if (close(r.fd) != 0 || !passed) rc = write_error(passed ? errno : err);
  } else {
    close(r.fd);
  }
  if (rc == NO_ERROR && !(pass("rename", r.target) && rename(r.temp.c_str(), r.target.c_str()) == 0))
    rc = DosErrorFromErrno(errno);
  if (rc != NO_ERROR) {
    unlink(r.temp.c_str());
    return rc;
  }
  return flush_folder(r);
}

// Copies everything from in to the temporary file; NO_ERROR or the failure.
APIRET copy_data(int in, Replacement& out) {
  char buf[64 * 1024];
  for (;;) {
    ULONG got = 0;
    const APIRET rc = DosRead(in, buf, sizeof buf, &got);
    if (rc != NO_ERROR) return rc;
    if (const APIRET w = write_part(out, buf, got); w != NO_ERROR) return w;
    if (got < sizeof buf) return NO_ERROR;
  }
}

}  // namespace

APIRET DosEditName(ULONG metalevel, PCSZ source, PCSZ edit, PSZ target, ULONG cbTarget) {
  if (metalevel != 1 || source == nullptr || edit == nullptr || target == nullptr) return ERROR_INVALID_PARAMETER;
  const Parts src = split(source, true);
  const Parts tpl = split(edit, false);
  std::string result = edit_part(src.name, tpl.name);
  const std::string ext = edit_part(src.ext, tpl.ext);
  if (!ext.empty()) result += '.' + ext;  // "*." drops the extension
  if (result.size() + 1 > cbTarget) return ERROR_FILENAME_EXCED_RANGE;
  std::memcpy(target, result.c_str(), result.size() + 1);
  return NO_ERROR;
}

APIRET DosRead(int fd, PVOID buffer, ULONG cb, ULONG* pcbActual) {
  auto* const bytes = static_cast<char*>(buffer);
  ULONG got = 0;
  APIRET rc = NO_ERROR;
  while (got < cb) {
    const ssize_t n = read(fd, bytes + got, cb - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      rc = read_error(errno);
      break;
    }
    if (n == 0) break;
    got += static_cast<ULONG>(n);
  }
  if (pcbActual) *pcbActual = got;
  return rc;
}

APIRET DosReadWholeFile(PCSZ name, std::size_t maxBytes, std::string& content) {
  content.clear();
  if (name == nullptr) return ERROR_INVALID_PARAMETER;
  const std::string native = DosNativeName(name);
  const int fd = open(native.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return name_error(errno, native);
  struct stat st {};
  APIRET rc = NO_ERROR;
  if (fstat(fd, &st) != 0)
    rc = read_error(errno);
  else if (!S_ISREG(st.st_mode))
    rc = ERROR_ACCESS_DENIED;
  else if (static_cast<unsigned long long>(st.st_size) > maxBytes)
    rc = ERROR_BUFFER_OVERFLOW;
  // One byte more than its size tells a file that grew meanwhile: it is read
  // on, up to one byte more than allowed.
  std::size_t size = rc == NO_ERROR ? static_cast<std::size_t>(st.st_size) + 1 : 0;
  std::size_t got = 0;
  while (rc == NO_ERROR) {
    content.resize(size);
    ULONG n = 0;
    rc = DosRead(fd, content.data() + got, static_cast<ULONG>(size - got), &n);
    got += n;
    if (rc != NO_ERROR || got < size) break;
    if (size > maxBytes) rc = ERROR_BUFFER_OVERFLOW;
    size = std::min(size * 2, maxBytes + 1);
  }
  close(fd);
  if (rc != NO_ERROR) {
    content.clear();
    return rc;
  }
  content.resize(got);
  return NO_ERROR;
}

APIRET DosCopy(PCSZ source, PCSZ target, ULONG option) {
  if (source == nullptr || target == nullptr || (option & ~DCPY_EXISTING) != 0) return ERROR_INVALID_PARAMETER;
  const std::string from = DosNativeName(source);
  const std::string to = DosNativeName(target);

  struct stat st;
  if (!(option & DCPY_EXISTING) && lstat(to.c_str(), &st) == 0) return ERROR_FILE_EXISTS;

  // Opened without waiting: a pipe or a device put in the file's place is
  // refused, never waited for.
  const int in = open(from.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (in < 0) return name_error(errno, from);
  APIRET rc = fstat(in, &st) != 0 ? read_error(errno) : S_ISREG(st.st_mode) ? NO_ERROR : ERROR_ACCESS_DENIED;
  if (rc != NO_ERROR) {
    close(in);
    return rc;
  }

  // The copy is built beside the target, so that the rename stays on one
  // file system and replaces the target in one step.
  Replacement r{to};
  rc = begin(r);
  if (rc == NO_ERROR) rc = finish(r, st.st_mode & 0777, copy_data(in, r));
  close(in);
  return rc;
}

APIRET DosReplaceFile(PCSZ name, const void* data, ULONG cb) {
  if (name == nullptr || (data == nullptr && cb > 0)) return ERROR_INVALID_PARAMETER;
  Replacement r{DosNativeName(name)};
  struct stat old {};
  bool exists = lstat(r.target.c_str(), &old) == 0;
  if (exists && S_ISLNK(old.st_mode)) {  // a link stays a link: the file it names is replaced
    if (char* real = realpath(r.target.c_str(), nullptr)) {
      r.target = real;
      std::free(real);
    }
    exists = stat(r.target.c_str(), &old) == 0;
  }
  mode_t mode;
  if (exists) {
    mode = old.st_mode & 07777;
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  APIRET rc = begin(r);
  if (rc == NO_ERROR) rc = finish(r, mode, write_part(r, static_cast<const char*>(data), cb));
  return rc;
}

void DosSetWriteHook(DosWriteHook hook) {
  gate().hook = std::move(hook);
  gate().calls = 0;
}

ULONG DosWriteCalls() { return gate().calls; }

APIRET DosDelete(PCSZ name) {
  if (name == nullptr) return ERROR_INVALID_PARAMETER;
  const std::string native = DosNativeName(name);
  if (unlink(native.c_str()) != 0) return name_error(errno, native);
  return NO_ERROR;
}

std::string DosNativeName(PCSZ name) { return name == nullptr ? std::string() : cp850::to_utf8(name); }

APIRET DosErrorFromErrno(int err) {
  switch (err) {
    case 0:
      return NO_ERROR;
    case ENOENT:
      return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return ERROR_ACCESS_DENIED;
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
      return ERROR_DISK_FULL;
    case EEXIST:
      return ERROR_FILE_EXISTS;
    case ENAMETOOLONG:
      return ERROR_FILENAME_EXCED_RANGE;
    case EBUSY:
    case ETXTBSY:
      return ERROR_SHARING_VIOLATION;
    case ENOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    case EIO:
      return ERROR_WRITE_FAULT;
    case EINVAL:
      return ERROR_INVALID_PARAMETER;
    default:
      return ERROR_ACCESS_DENIED;
  }
}
