// A CUPS scheduler of the tests' own with a PDF queue on Debian's cups-pdf
// driver. Unless CUPS_SERVER already names a scheduler that answers, it
// starts a private cupsd: its configuration, spool, state, logs and socket
// live in a temporary folder, CUPS_SERVER points at the socket, and the
// scheduler ends with the object. cups-pdf writes its files where its own
// configuration says (by default the folder PDF in the home of the user who
// prints).
#pragma once

#include <pwd.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/print/fixture.h"

namespace print_test {

inline constexpr char kCupsd[] = "/usr/sbin/cupsd";
inline constexpr char kLpadmin[] = "/usr/sbin/lpadmin";
inline constexpr char kCupsreject[] = "/usr/sbin/cupsreject";
inline constexpr char kCupsPdfBackend[] = "/usr/lib/cups/backend/cups-pdf";
inline constexpr char kCupsPdfPpd[] = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";
inline constexpr char kCupsPdfConf[] = "/etc/cups/cups-pdf.conf";

class CupsScheduler {
 public:
  CupsScheduler() = default;
  ~CupsScheduler() { Stop(); }
  CupsScheduler(const CupsScheduler&) = delete;
  CupsScheduler& operator=(const CupsScheduler&) = delete;

  // Makes the scheduler ready; empty when it is, else what is missing.
  std::string Start() {
    for (const char* p : {kCupsd, kLpadmin, kCupsreject, kCupsPdfBackend, kCupsPdfPpd})
      if (!std::filesystem::exists(p)) return std::string(p) + " is missing (cups, printer-driver-cups-pdf)";
    for (const char* p : {"lpstat", "pdftotext", "pdfinfo"})
      if (!have_program(p)) return std::string(p) + " is missing (cups-client, poppler-utils)";
    if (const char* server = std::getenv("CUPS_SERVER"); server && *server && Answers()) return {};

    char tpl[] = "/tmp/lexitorium-cups-XXXXXX";
    if (mkdtemp(tpl) == nullptr) return "no temporary folder";
    dir_ = tpl;
    // The filters run as the scheduler's own user: they must reach the
    // folder and write into its temporary folder.
    chmod(dir_.c_str(), 0755);
    for (const char* sub : {"spool", "cache", "state", "log", "tmp"}) std::filesystem::create_directory(dir_ / sub);
    chmod((dir_ / "tmp").c_str(), 01777);
    const std::string d = dir_.string();
    std::ofstream(dir_ / "cupsd.conf") << "Listen " << d << "/cups.sock\n"
                                       << "Browsing No\nWebInterface No\nLogLevel warn\nDefaultAuthType None\n"
                                       << "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                       << "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                                       << "</Policy>\n";
    std::ofstream(dir_ / "cups-files.conf") << "ServerRoot " << d << "\nRequestRoot " << d << "/spool\n"
                                            << "CacheDir " << d << "/cache\nStateDir " << d << "/state\n"
                                            << "TempDir " << d << "/tmp\nErrorLog " << d << "/log/error_log\n"
                                            << "AccessLog " << d << "/log/access_log\nPageLog " << d
                                            << "/log/page_log\nPrintcap " << d << "/printcap\n";
    setenv("CUPS_SERVER", (d + "/cups.sock").c_str(), 1);
    const std::string conf = d + "/cupsd.conf", files = d + "/cups-files.conf";
    pid_ = fork();
    if (pid_ == 0) {
      execl(kCupsd, kCupsd, "-f", "-c", conf.c_str(), "-s", files.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    if (pid_ < 0) return "cupsd cannot be started";
    for (int i = 0; i < 200 && !Answers(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!Answers()) return "the private cupsd does not answer; its log: " + Log();
    return {};
  }

  // Adds a PDF queue on cups-pdf for A4 paper, which turns jobs into
  // PostScript with pdftocairo so that their text stays readable; empty when
  // done.
  std::string AddPdfQueue(const std::string& name) {
    std::string out;
    for (int attempt = 0; attempt < 5; ++attempt) {  // a scheduler just started may still refuse
      bool ok = false;
      out = run(std::string(kLpadmin) + " -p '" + name + "' -E -v cups-pdf:/ -P " + kCupsPdfPpd +
                    " -o PageSize=A4 -o printer-error-policy=abort-job -o pdftops-renderer-default=pdftocairo 2>&1",
                &ok);
      if (ok) return {};
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return "lpadmin: " + out;
  }

  // Where cups-pdf puts the files of the user who prints.
  static std::filesystem::path OutputFolder() {
    std::string out = "${HOME}/PDF";
    std::ifstream conf(kCupsPdfConf);
    for (std::string line; std::getline(conf, line);)
      if (line.rfind("Out ", 0) == 0) out = line.substr(4);
    const passwd* pw = getpwuid(geteuid());
    const std::string home = pw && pw->pw_dir ? pw->pw_dir : "";
    if (const auto at = out.find("${HOME}"); at != std::string::npos) out.replace(at, 7, home);
    return out;
  }

  // True once the scheduler holds no job that is not completed.
  static bool Idle() {
    bool ok = false;
    const std::string jobs = run("lpstat -o 2>/dev/null", &ok);
    return ok && jobs.empty();
  }

  // The scheduler's error log, for a test that failed.
  std::string Log() const {
    return dir_.empty() ? std::string() : testing_common::TempDir::read(dir_ / "log/error_log");
  }

 private:
  static bool Answers() {
    bool ok = false;
    run("lpstat -r >/dev/null 2>&1", &ok);
    return ok;
  }

  void Stop() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
    if (!dir_.empty()) {
      std::error_code ec;
      std::filesystem::remove_all(dir_, ec);
      dir_.clear();
    }
  }

  std::filesystem::path dir_;
  pid_t pid_ = -1;
};

}  // namespace print_test
