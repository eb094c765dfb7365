// The print job: the list as a table of one line per entry under a heading
// repeated on every page, drawn through the printer device context on a
// thread of its own.
#include "print/print.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "ui/shared.h"

namespace {

// Draws a whole text at a point of the page.
void Draw(HPS hps, POINTL at, const char* text, std::size_t length) {
  GpiCharStringAt(hps, &at, static_cast<LONG>(length), text);
}

void Draw_Heading_And_Rule(HPS hps) {
  Draw(hps, PRINT_HEADING_AT, PRINT_HEADING_TEXT, sizeof PRINT_HEADING_TEXT - 1);
  Draw(hps, PRINT_RULE_AT, PRINT_RULE_TEXT, sizeof PRINT_RULE_TEXT - 1);
}

void Post(HWND frame, const char* text) { WinPostMsg(frame, WM_STATUSTEXT, MPFROMP(text), MPVOID); }

// One copy of the list: heading and rule, then the lines from the top down.
// After a line lower than the bottom limit the next page begins at once,
// with its heading and rule, whether another entry follows or not: a full
// page of 52 lines is followed by a page that holds only these two.
void Print_Copy(const Print_Job& job, HPS hps, HDC hdc) {
  Draw_Heading_And_Rule(hps);
  LONG y = PRINT_Y_START;
  LONG number = 0;
  for (const std::string& line : job.lines) {
    if (++number % 10 == 0) Post(job.frame, Print_Progress_Text(number));
    y -= PRINT_DY;
    Draw(hps, {PRINT_LEFT_MARGIN, y}, line.c_str(), line.size());
    if (y < PRINT_BOTTOM) {
      y = PRINT_Y_START;
      DevEscape(hdc, DEVESC_NEWFRAME, 0, nullptr, nullptr, nullptr);
      Draw_Heading_And_Rule(hps);
    }
  }
}

}  // namespace

std::string Print_Line(const vocrecord& r) {
  char line[200];
  std::snprintf(line, sizeof line, "%2d  %2d.%2d.%d  %-30.30s  %-30.30s", r.ls, r.input.day, r.input.month,
                r.input.year, r.fremd_vok_1, r.trans_1);
  return line;
}

Print_Job Take_Print_Job(const PRQINFO3& queue, int copies, HWND frame) {
  Print_Job job;
  job.frame = frame;
  job.device_type = OD_QUEUED;
  job.address = queue.pszName ? queue.pszName : "";
  // A driver named driver.device is the driver alone.
  job.driver_name = queue.pszDriverName ? queue.pszDriverName : "";
  job.driver_name = job.driver_name.substr(0, job.driver_name.find('.'));
  if (queue.pDriverData) job.driver_data = *queue.pDriverData;
  job.copies = copies;
  job.lines.reserve(static_cast<std::size_t>(voc_index > 0 ? voc_index : 0));
  const vocrecord* r = head;
  for (LONG i = 0; i < voc_index; ++i, r = r->next) job.lines.push_back(Print_Line(*r));
  return job;
}

void Print_List(const Print_Job& job) {
  // The job tests no result: whatever fails, it goes through every entry and
  // ends with "Druck beendet".
  const DEVOPENSTRUC dop = {job.address.c_str(), job.driver_name.c_str(), const_cast<DRIVDATA*>(&job.driver_data),
                            "PM_Q_STD", nullptr, nullptr, nullptr, nullptr, nullptr};
  const HDC hdc = DevOpenDC(hab, job.device_type, "*", 4, &dop, NULLHANDLE);
  const SIZEL page = {0, 0};
  const HPS hps = GpiCreatePS(hab, hdc, &page, PU_LOMETRIC | GPIF_LONG | GPIA_ASSOC);
  GpiAssociate(hps, NULLHANDLE);
  GpiAssociate(hps, hdc);
  DevEscape(hdc, DEVESC_STARTDOC, 0, nullptr, nullptr, nullptr);
  for (int copy = 0; copy < job.copies; ++copy) {
    if (copy > 0) DevEscape(hdc, DEVESC_NEWFRAME, 0, nullptr, nullptr, nullptr);
    Print_Copy(job, hps, hdc);
  }
  DevEscape(hdc, DEVESC_ENDDOC, 0, nullptr, nullptr, nullptr);
  GpiAssociate(hps, NULLHANDLE);
  GpiDestroyPS(hps);
  DevCloseDC(hdc);
  Post(job.frame, "Druck beendet");
}

void Print_Thread(PVOID job) {
  const std::unique_ptr<Print_Job> mine(static_cast<Print_Job*>(job));
  Print_List(*mine);
}

const char* Print_Progress_Text(LONG n) {
  static std::mutex lock;
  static std::map<LONG, std::string> texts;  // never shrinks: posted texts stay valid
  const std::lock_guard hold(lock);
  auto [it, added] = texts.try_emplace(n);
  if (added) it->second = "Drucke Vokabel: " + std::to_string(n);
  return it->second.c_str();
}
