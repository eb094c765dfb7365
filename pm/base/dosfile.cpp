// File name editing, copying and deleting.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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

// Forces a written file to the disk. The fuzzing build writes thousands of
// files a second to a memory file system and leaves out only this step, so
// that its write-back still runs through the same code.
int flush(int fd) {
#ifdef LEXITO_FUZZ_NO_FLUSH
  static_cast<void>(fd);
  return 0;
#else
  return fsync(fd);
#endif
}

bool write_all(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    const ssize_t w = write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

// Copies everything from in to out; NO_ERROR or the failure.
APIRET copy_data(int in, int out) {
  char buf[64 * 1024];
  for (;;) {
    ULONG got = 0;
    const APIRET rc = DosRead(in, buf, sizeof buf, &got);
    if (rc != NO_ERROR) return rc;
    if (!write_all(out, buf, got)) return DosErrorFromErrno(errno);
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

  const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return name_error(errno, from);
  if (fstat(in, &st) != 0) {
    const APIRET rc = read_error(errno);
    close(in);
    return rc;
  }

  // The copy is built in a hidden file beside the target, so the rename
  // below stays on one file system and replaces the target in one step.
  std::string tmp = folder_of(to) + ".lexito-copy.XXXXXX";
  const int out = mkostemp(tmp.data(), O_CLOEXEC);
  if (out < 0) {
    const APIRET rc = name_error(errno, to);
    close(in);
    return rc;
  }

  APIRET rc = copy_data(in, out);
  close(in);
  if (rc == NO_ERROR && fchmod(out, st.st_mode & 0777) != 0) rc = DosErrorFromErrno(errno);
  if (rc == NO_ERROR && flush(out) != 0) rc = DosErrorFromErrno(errno);
  if (close(out) != 0 && rc == NO_ERROR) rc = DosErrorFromErrno(errno);
  if (rc == NO_ERROR && rename(tmp.c_str(), to.c_str()) != 0) rc = DosErrorFromErrno(errno);
  if (rc != NO_ERROR) unlink(tmp.c_str());
  return rc;
}

APIRET DosReplaceFile(PCSZ name, const void* data, ULONG cb) {
  if (name == nullptr || (data == nullptr && cb > 0)) return ERROR_INVALID_PARAMETER;
  std::string target = DosNativeName(name);
  if (char* real = realpath(target.c_str(), nullptr)) {  // a link stays a link
    target = real;
    std::free(real);
  }
  std::string tmp = folder_of(target) + ".lexito-save.XXXXXX";
  const int out = mkostemp(tmp.data(), O_CLOEXEC);
  if (out < 0) return name_error(errno, target);

  struct stat old {};
  mode_t mode;
  if (stat(target.c_str(), &old) == 0) {
    mode = old.st_mode & 07777;
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  APIRET rc = fchmod(out, mode) == 0 ? NO_ERROR : DosErrorFromErrno(errno);
  if (rc == NO_ERROR && !write_all(out, static_cast<const char*>(data), cb)) rc = write_error(errno);
  if (rc == NO_ERROR && flush(out) != 0) rc = write_error(errno);
  if (close(out) != 0 && rc == NO_ERROR) rc = write_error(errno);
  if (rc == NO_ERROR && rename(tmp.c_str(), target.c_str()) != 0) rc = DosErrorFromErrno(errno);
  if (rc != NO_ERROR) unlink(tmp.c_str());
  return rc;
}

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
