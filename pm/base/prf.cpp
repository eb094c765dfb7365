// Profile services on a readable text file.

#include "pm/base/prf.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pm/base/cp850.h"
#include "pm/base/dosfile.h"

namespace {

struct Value {
  std::string bytes;  // a string's bytes end in its NUL
  bool text = false;  // written as a string
};

// Values by name in the order of the names, in one block: a profile holds a
// few applications of a few dozen keys, and a file written by us lists them
// in that order, so reading one appends at the end.
template <class T>
class ByName {
 public:
  T* find(std::string_view name) {
    const auto it = lower(name);
    return it != entries_.end() && it->first == name ? &it->second : nullptr;
  }
  // The value of name, made empty if there is none.
  T& operator[](std::string_view name) {
    auto it = lower(name);
    if (it == entries_.end() || it->first != name) it = entries_.emplace(it, std::string(name), T{});
    return it->second;
  }
  void erase(std::string_view name) {
    const auto it = lower(name);
    if (it != entries_.end() && it->first == name) entries_.erase(it);
  }
  bool empty() const { return entries_.empty(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

 private:
  using Entry = std::pair<std::string, T>;
  typename std::vector<Entry>::iterator lower(std::string_view name) {
    if (!entries_.empty() && entries_.back().first < name) return entries_.end();  // the usual case of reading
    return std::lower_bound(entries_.begin(), entries_.end(), name,
                            [](const Entry& e, std::string_view n) { return e.first < n; });
  }
  std::vector<Entry> entries_;
};

using Application = ByName<Value>;

struct Profile {
  std::string name;  // as the program names it (code page 850)
  std::string file;  // the file system's name
  ByName<Application> apps;
  bool changed = false;
};

std::map<HINI, Profile>& profiles() {
  static std::map<HINI, Profile> open;
  return open;
}

Profile* find(HINI hini) {
  const auto it = profiles().find(hini);
  return it == profiles().end() ? nullptr : &it->second;
}

constexpr char kHex[] = "0123456789ABCDEF";

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool is_control(unsigned char c) { return (c < 0x20 && c != 0x18 && c != 0x19) || c == 0x7F; }

bool valid_name(std::string_view n) {
  if (n.empty() || n.front() == ' ' || n.back() == ' ') return false;
  return std::none_of(n.begin(), n.end(), [](char ch) {
    const auto c = static_cast<unsigned char>(ch);
    return c < 0x20 || c == 0x7F || c == '=' || c == '[' || c == ']' || c == ';';
  });
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

// ---- Reading ---------------------------------------------------------------

// A name of the file (UTF-8) as program text, if it is a valid name. Printable
// ASCII is the same in both, so a name of it is taken as it stands.
std::optional<std::string> parse_name(std::string_view utf8) {
  utf8 = trim(utf8);
  if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return c >= 0x20 && c < 0x7F; }))
    return valid_name(utf8) ? std::optional<std::string>(std::in_place, utf8) : std::nullopt;
  std::string name;
  if (!cp850::from_utf8(utf8, name) || !valid_name(name)) return std::nullopt;
  return name;
}

// "text" with its escapes; the closing quote ends the value.
std::optional<Value> parse_text(std::string_view v) {
  Value out{{}, true};
  out.bytes.reserve(v.size());
  std::size_t i = 1;
  while (i < v.size()) {
    // A run of printable ASCII stands for itself.
    std::size_t plain = i;
    while (plain < v.size() && v[plain] >= 0x20 && v[plain] < 0x7F && v[plain] != '"' && v[plain] != '\\') ++plain;
    if (plain > i) {
      out.bytes.append(v.substr(i, plain - i));
      i = plain;
      continue;
    }
    if (v[i] == '"') {
      if (i + 1 != v.size()) return std::nullopt;
      out.bytes += '\0';
      return out;
    }
    int byte;
    if (v[i] == '\\') {
      if (i + 1 < v.size() && (v[i + 1] == '\\' || v[i + 1] == '"')) {
        byte = static_cast<unsigned char>(v[i + 1]);
        i += 2;
      } else if (i + 3 < v.size() && v[i + 1] == 'x' && hex_value(v[i + 2]) >= 0 && hex_value(v[i + 3]) >= 0) {
        byte = hex_value(v[i + 2]) * 16 + hex_value(v[i + 3]);
        i += 4;
      } else {
        return std::nullopt;
      }
    } else {
      byte = cp850::from_unicode(cp850::decode_utf8(v, i));
    }
    if (byte <= 0) return std::nullopt;  // no such character, or a NUL inside the text
    out.bytes += static_cast<char>(byte);
  }
  return std::nullopt;  // not closed
}

// Pairs of hex digits separated by blanks.
std::optional<Value> parse_data(std::string_view v) {
  Value out;
  out.bytes.reserve(v.size() / 3 + 1);
  std::size_t i = 0;
  while (i < v.size()) {
    if (v[i] == ' ' || v[i] == '\t') {
      ++i;
      continue;
    }
    if (i + 1 >= v.size() || hex_value(v[i]) < 0 || hex_value(v[i + 1]) < 0) return std::nullopt;
    if (i + 2 < v.size() && v[i + 2] != ' ' && v[i + 2] != '\t') return std::nullopt;
    out.bytes += static_cast<char>(hex_value(v[i]) * 16 + hex_value(v[i + 1]));
    i += 2;
  }
  return out;
}

void parse(std::string_view s, Profile& p) {
  Application* app = nullptr;  // the section being read; none after a damaged one
  while (!s.empty()) {
    const std::size_t nl = s.find('\n');
    const std::string_view line = trim(s.substr(0, nl));
    s = nl == std::string_view::npos ? std::string_view() : s.substr(nl + 1);
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      const std::optional<std::string> name =
          line.back() == ']' ? parse_name(line.substr(1, line.size() - 2)) : std::nullopt;
      app = name ? &p.apps[*name] : nullptr;
      continue;
    }
    const std::size_t eq = line.find('=');
    if (app == nullptr || eq == std::string_view::npos) continue;
    const std::optional<std::string> key = parse_name(line.substr(0, eq));
    const std::string_view v = trim(line.substr(eq + 1));
    std::optional<Value> value = !v.empty() && v.front() == '"' ? parse_text(v) : parse_data(v);
    if (key && value) (*app)[*key] = std::move(*value);
  }
}

// ---- Writing ---------------------------------------------------------------

void append_text(std::string& out, std::string_view bytes) {
  out += '"';
  for (const char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\\' || c == '"') {
      out += '\\';
      out += ch;
    } else if (is_control(c)) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      cp850::append_utf8(out, cp850::to_unicode(c));
    }
  }
  out += '"';
}

void append_name(std::string& out, std::string_view name) {
  for (const char ch : name) cp850::append_utf8(out, cp850::to_unicode(static_cast<unsigned char>(ch)));
}

std::string render(const Profile& p) {
  std::string out = "; Profile: [application], then key = \"text\" or bytes in hex\n";
  for (const auto& [name, keys] : p.apps) {
    if (keys.empty()) continue;
    out += "\n[";
    append_name(out, name);
    out += "]\n";
    for (const auto& [key, value] : keys) {
      append_name(out, key);
      out += " =";
      if (value.text) {
        out += ' ';
        append_text(out, std::string_view(value.bytes).substr(0, value.bytes.size() - 1));
      } else {
        for (const char ch : value.bytes) {
          const auto c = static_cast<unsigned char>(ch);
          out += ' ';
          out += kHex[c >> 4];
          out += kHex[c & 15];
        }
      }
      out += '\n';
    }
  }
  return out;
}

const Value* lookup(HINI hini, PCSZ app, PCSZ key) {
  Profile* p = find(hini);
  if (p == nullptr || app == nullptr || key == nullptr) return nullptr;
  Application* a = p->apps.find(app);
  return a == nullptr ? nullptr : a->find(key);
}

// Sets, or with value null deletes, a key; with key null deletes app.
BOOL change(HINI hini, PCSZ app, PCSZ key, const Value* value) {
  Profile* p = find(hini);
  if (p == nullptr || app == nullptr || !valid_name(app) || (key != nullptr && !valid_name(key))) return FALSE;
  if (key == nullptr) {
    p->apps.erase(app);
  } else if (value == nullptr) {
    if (Application* a = p->apps.find(app)) a->erase(key);
  } else {
    p->apps[app][key] = *value;
  }
  p->changed = true;
  return TRUE;
}

}  // namespace

HINI PrfOpenProfile(PCSZ name) {
  if (name == nullptr || *name == '\0') return 0;
  Profile p;
  p.name = name;
  p.file = DosNativeName(name);
  // A file that does not exist (yet) is an empty profile; one too large to
  // be a profile is read as one without a key.
  std::string content;
  switch (DosReadWholeFile(name, PRF_MAX_FILE, content)) {
    case NO_ERROR:
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_BUFFER_OVERFLOW:
      break;
    default:
      return 0;
  }
  parse(content, p);
  static HINI last = 0;
  if (++last == 0) ++last;  // 0 is no profile
  profiles()[last] = std::move(p);
  return last;
}

BOOL PrfCloseProfile(HINI hini) {
  const auto it = profiles().find(hini);
  if (it == profiles().end()) return FALSE;
  const Profile p = std::move(it->second);
  profiles().erase(it);
  if (!p.changed) return TRUE;
  const std::string text = render(p);
  return DosReplaceFile(p.name.c_str(), text.data(), static_cast<ULONG>(text.size())) == NO_ERROR ? TRUE : FALSE;
}

BOOL PrfQueryProfileData(HINI hini, PCSZ app, PCSZ key, PVOID buffer, ULONG* length) {
  if (length == nullptr) return FALSE;
  const ULONG size = *length;
  *length = 0;
  const Value* v = lookup(hini, app, key);
  if (v == nullptr || buffer == nullptr || v->bytes.size() > size) return FALSE;
  std::memcpy(buffer, v->bytes.data(), v->bytes.size());
  *length = static_cast<ULONG>(v->bytes.size());
  return TRUE;
}

ULONG PrfQueryProfileString(HINI hini, PCSZ app, PCSZ key, PCSZ def, PVOID buffer, ULONG size) {
  if (buffer == nullptr || size == 0 || find(hini) == nullptr || app == nullptr || key == nullptr) return 0;
  std::string_view text;
  if (const Value* v = lookup(hini, app, key)) {
    text = v->bytes;
    text = text.substr(0, text.find('\0'));
  } else if (def != nullptr) {
    text = def;
  } else {
    return 0;
  }
  const std::size_t n = std::min<std::size_t>(text.size(), size - 1);
  std::memcpy(buffer, text.data(), n);
  static_cast<char*>(buffer)[n] = '\0';
  return static_cast<ULONG>(n + 1);
}

BOOL PrfWriteProfileData(HINI hini, PCSZ app, PCSZ key, const void* data, ULONG length) {
  if (data == nullptr) return change(hini, app, key, nullptr);
  const Value v{std::string(static_cast<const char*>(data), length), false};
  return change(hini, app, key, &v);
}

BOOL PrfWriteProfileString(HINI hini, PCSZ app, PCSZ key, PCSZ text) {
  if (text == nullptr) return change(hini, app, key, nullptr);
  const Value v{std::string(text, std::strlen(text) + 1), true};
  return change(hini, app, key, &v);
}
