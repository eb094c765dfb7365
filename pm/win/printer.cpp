// The spooler's queue list and the printer device contexts on Qt Print
// Support: a queue is a CUPS queue as QPrinterInfo lists it (in CUPS's
// order), a device context a QPrinter with a QPainter, whose page units the
// presentation space turns into the printer's pixels from the lower left of
// the page. A device context and its space are used by one thread at a time;
// the tables that find them are shared and locked.
#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "pm/win/dev.h"
#include "pm/win/internal.h"
#include "pm/win/testhooks.h"

namespace pm {
namespace {

// Qt loads its print support the first time a printer or the printer list
// is asked for, and that is not safe from two threads at once: printers are
// made one at a time.
std::mutex& QtPrintLock() {
  static std::mutex lock;
  return lock;
}

// ---- Queues ----------------------------------------------------------------

std::vector<QueueStandIn> ListQueues() {
  if (TestHooks().queues) return *TestHooks().queues;
  const std::lock_guard hold(QtPrintLock());
  std::vector<QueueStandIn> out;
  for (const QString& name : QPrinterInfo::availablePrinterNames()) {
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    out.push_back({FromQt(name), FromQt(info.makeAndModel()), FromQt(info.description()), FromQt(info.location()), {}});
  }
  return out;
}

constexpr std::size_t kAlign = alignof(PRQINFO3);
constexpr std::size_t Aligned(std::size_t n) { return (n + kAlign - 1) / kAlign * kAlign; }

// Bytes of a queue's texts and driver data behind the records.
std::size_t DataSize(const QueueStandIn& q) {
  return Aligned(sizeof(DRIVDATA)) +
         Aligned(q.name.size() + 1 + q.driver.size() + 1 + q.comment.size() + 1 + q.location.size() + 1);
}

// ---- Device contexts and presentation spaces ---------------------------------

constexpr ULONG kDcBit = 0x80000000u;
constexpr ULONG kPsBit = 0xC0000000u;
constexpr ULONG kKindMask = 0xC0000000u;

struct PrinterDc {
  HDC hdc = 0;
  std::unique_ptr<QPrinter> printer;
  QPainter painter;
  std::string address;
  bool begun = false;  // DEVESC_STARTDOC has run
  bool failed = false;
};

struct PrinterPs {
  HPS hps = 0;
  ULONG units = PU_LOMETRIC;
  std::shared_ptr<PrinterDc> dc;  // the associated device context, if any
};

struct Tables {
  std::mutex lock;
  std::map<HDC, std::shared_ptr<PrinterDc>> dcs;
  std::map<HPS, std::shared_ptr<PrinterPs>> spaces;
  ULONG next = 0;
};

Tables& Printers() {
  static Tables tables;
  return tables;
}

std::shared_ptr<PrinterDc> FindDc(HDC hdc) {
  if ((hdc & kKindMask) != kDcBit) return nullptr;
  Tables& t = Printers();
  const std::lock_guard hold(t.lock);
  auto it = t.dcs.find(hdc);
  return it == t.dcs.end() ? nullptr : it->second;
}

std::shared_ptr<PrinterPs> FindPs(HPS hps) {
  if ((hps & kKindMask) != kPsBit) return nullptr;
  Tables& t = Printers();
  const std::lock_guard hold(t.lock);
  auto it = t.spaces.find(hps);
  return it == t.spaces.end() ? nullptr : it->second;
}

// The test driver's log of what is printed; its calls come one at a time,
// from whichever thread prints.
void Note(PrintRecord r) {
  static std::mutex lock;
  const std::lock_guard hold(lock);
  if (PrinterTestHooks().printed) PrinterTestHooks().printed(r);
}

// The printer's default font: Courier at 12 points is 10 characters per inch.
QFont DefaultPrinterFont() {
  const FaceMatch m = MatchFace("Courier");
  QFont f = m.family.isEmpty() ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : QFont(m.family);
  f.setStyleHint(QFont::TypeWriter);
  f.setFixedPitch(true);
  f.setPointSizeF(12.0);
  f.setKerning(false);
  return f;
}

// Page units to the printer's pixels; the page's height in pixels flips y.
double PixelsPerUnit(const PrinterPs& ps) {
  if (ps.units == PU_PELS) return 1.0;
  return ps.dc->printer->resolution() / 254.0;  // 0.1 mm
}

bool BeginDocument(PrinterDc& dc, const std::string& name) {
  dc.printer->setDocName(name.empty() ? QCoreApplication::applicationName() : ToQt(name));
  if (!dc.painter.begin(dc.printer.get())) return false;
  dc.painter.setFont(DefaultPrinterFont());
  dc.painter.setPen(Qt::black);
  dc.painter.setRenderHint(QPainter::TextAntialiasing);
  return true;
}

}  // namespace

bool IsPrinterPs(HPS hps) { return (hps & kKindMask) == kPsBit; }

LONG PrinterCharStringAt(HPS hps, const POINTL* pptl, LONG cchString, PCSZ text) {
  const std::shared_ptr<PrinterPs> ps = FindPs(hps);
  if (!ps || !ps->dc || !ps->dc->begun || ps->dc->failed || !pptl || cchString < 0 || (cchString > 0 && !text))
    return GPI_ERROR;
  PrinterDc& dc = *ps->dc;
  const double scale = PixelsPerUnit(*ps);
  const double pageHeight = dc.printer->pageLayout().fullRectPixels(dc.printer->resolution()).height();
  const QString s = ToQt(std::string_view(text ? text : "", static_cast<std::size_t>(cchString)));
  dc.painter.drawText(QPointF(pptl->x * scale, pageHeight - pptl->y * scale), s);
  if (PrinterTestHooks().printed) {
    const QFont& f = dc.painter.font();
    const QFontMetricsF fm(f, dc.printer.get());
    Note({PrintRecord::Text, dc.hdc, pptl->x, pptl->y, std::string(text ? text : "", static_cast<std::size_t>(cchString)),
          QFontInfo(f).family().toStdString(), QFontInfo(f).fixedPitch(), fm.horizontalAdvance(QLatin1Char('M')) / scale,
          1});
  }
  return 1;
}

}  // namespace pm

using namespace pm;

// ---- The spooler -----------------------------------------------------------

ULONG SplEnumQueue(PCSZ pszComputerName, ULONG ulLevel, PVOID pBuf, ULONG cbBuf, ULONG* pcReturned, ULONG* pcTotal,
                   ULONG* pcbNeeded, PVOID) {
  if (ulLevel != 3) return ERROR_INVALID_LEVEL;
  if ((pszComputerName && *pszComputerName) || !pcReturned || !pcTotal || !pcbNeeded || (cbBuf > 0 && !pBuf))
    return ERROR_INVALID_PARAMETER;
  const std::vector<QueueStandIn> queues = ListQueues();
  std::size_t needed = 0;
  for (const QueueStandIn& q : queues) needed += sizeof(PRQINFO3) + DataSize(q);
  // As many whole records as fit, each with its data.
  std::size_t fit = 0, used = 0;
  while (fit < queues.size() && used + sizeof(PRQINFO3) + DataSize(queues[fit]) <= cbBuf)
    used += sizeof(PRQINFO3) + DataSize(queues[fit++]);
  *pcTotal = static_cast<ULONG>(queues.size());
  *pcbNeeded = static_cast<ULONG>(needed);
  *pcReturned = static_cast<ULONG>(fit);

  auto* base = static_cast<char*>(pBuf);
  auto* records = reinterpret_cast<PRQINFO3*>(base);
  char* data = base + fit * sizeof(PRQINFO3);
  for (std::size_t i = 0; i < fit; ++i) {
    const QueueStandIn& q = queues[i];
    auto* drv = reinterpret_cast<DRIVDATA*>(data);
    *drv = DRIVDATA{static_cast<LONG>(sizeof(DRIVDATA)), 0, {}, {}};
    std::strncpy(drv->szDeviceName, q.name.c_str(), sizeof drv->szDeviceName - 1);
    char* text = data + Aligned(sizeof(DRIVDATA));
    auto put = [&text](const std::string& s) {
      std::memcpy(text, s.c_str(), s.size() + 1);
      char* at = text;
      text += s.size() + 1;
      return at;
    };
    PRQINFO3& r = records[i];
    r = PRQINFO3{};
    r.pszName = put(q.name);
    r.pszDriverName = put(q.driver);
    r.pszComment = put(q.comment);
    r.pszPrinters = put(q.location);
    r.pDriverData = drv;
    data += DataSize(q);
  }
  if (fit == queues.size()) return NO_ERROR;
  return fit > 0 ? ERROR_MORE_DATA : NERR_BufTooSmall;
}

// ---- Device contexts ---------------------------------------------------------

HDC DevOpenDC(HAB, LONG lType, PCSZ, LONG lCount, const DEVOPENSTRUC* pdopData, HDC) {
  const char* address = lCount >= 1 && pdopData && pdopData->pszLogAddress ? pdopData->pszLogAddress : "";
  HDC result = DEV_ERROR;
  auto dc = std::make_shared<PrinterDc>();
  dc->address = address;
  std::unique_lock made(QtPrintLock());
  if (lType == OD_DIRECT && *address) {
    dc->printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    dc->printer->setOutputFormat(QPrinter::PdfFormat);
    dc->printer->setOutputFileName(ToQt(address));
    dc->printer->setPageSize(QPageSize(QPageSize::A4));
  } else if (lType == OD_QUEUED && *address) {
    if (TestHooks().queues) {
      // A stand-in queue prints into its file; one without a file refuses.
      for (const QueueStandIn& q : *TestHooks().queues)
        if (q.name == address && !q.file.empty()) {
          dc->printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
          dc->printer->setOutputFormat(QPrinter::PdfFormat);
          dc->printer->setOutputFileName(ToQt(q.file));
          dc->printer->setPageSize(QPageSize(QPageSize::A4));
        }
    } else if (const QPrinterInfo info = QPrinterInfo::printerInfo(ToQt(address)); !info.isNull()) {
      dc->printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    }
  }
  made.unlock();
  if (dc->printer) {
    dc->printer->setFullPage(true);  // page units count from the corner of the sheet
    dc->printer->setCopyCount(1);
    Tables& t = Printers();
    const std::lock_guard hold(t.lock);
    result = dc->hdc = kDcBit | ++t.next;
    t.dcs[result] = dc;
  }
  Note({PrintRecord::Open, result, 0, 0, address, {}, false, 0, static_cast<LONG>(result)});
  return result;
}

LONG DevCloseDC(HDC hdc) {
  std::shared_ptr<PrinterDc> dc;
  {
    Tables& t = Printers();
    const std::lock_guard hold(t.lock);
    auto it = t.dcs.find(hdc);
    if (it == t.dcs.end()) return DEV_ERROR;
    dc = std::move(it->second);
    t.dcs.erase(it);
    for (auto& [h, ps] : t.spaces)
      if (ps->dc == dc) ps->dc.reset();
  }
  if (dc->painter.isActive()) dc->painter.end();
  Note({PrintRecord::Close, hdc, 0, 0, {}, {}, false, 0, DEV_OK});
  return DEV_OK;
}

LONG DevEscape(HDC hdc, LONG lCode, LONG lInCount, const BYTE* pbInData, LONG*, BYTE*) {
  const std::shared_ptr<PrinterDc> dc = FindDc(hdc);
  LONG result = DEVESC_ERROR;
  PrintRecord::Kind kind = PrintRecord::StartDoc;
  std::string name;
  switch (lCode) {
    case DEVESC_STARTDOC:
      if (pbInData && lInCount > 0)
        name.assign(reinterpret_cast<const char*>(pbInData),
                    strnlen(reinterpret_cast<const char*>(pbInData), static_cast<std::size_t>(lInCount)));
      if (dc && !dc->begun) {
        dc->begun = true;
        dc->failed = !BeginDocument(*dc, name);
        if (!dc->failed) result = DEV_OK;
      }
      break;
    case DEVESC_NEWFRAME:
      kind = PrintRecord::NewFrame;
      if (dc && dc->begun && !dc->failed && dc->printer->newPage()) result = DEV_OK;
      break;
    case DEVESC_ENDDOC:
      kind = PrintRecord::EndDoc;
      if (dc && dc->begun && !dc->failed && dc->painter.isActive() && dc->painter.end()) result = DEV_OK;
      if (dc) dc->failed = true;  // the document is over: nothing more goes on it
      break;
    default:
      return DEVESC_ERROR;
  }
  Note({kind, hdc, 0, 0, name, {}, false, 0, result});
  return result;
}

// ---- Presentation spaces on a printer -------------------------------------------

HPS GpiCreatePS(HAB, HDC hdc, const SIZEL*, ULONG flOptions) {
  const ULONG units = flOptions & 0x00FC;
  if (units != PU_LOMETRIC && units != PU_PELS) return GPI_ERROR;
  const std::shared_ptr<PrinterDc> dc = FindDc(hdc);
  if (!dc) return GPI_ERROR;
  auto ps = std::make_shared<PrinterPs>();
  ps->units = units;
  if (flOptions & GPIA_ASSOC) ps->dc = dc;
  Tables& t = Printers();
  const std::lock_guard hold(t.lock);
  ps->hps = kPsBit | ++t.next;
  t.spaces[ps->hps] = ps;
  return ps->hps;
}

BOOL GpiAssociate(HPS hps, HDC hdc) {
  const std::shared_ptr<PrinterPs> ps = FindPs(hps);
  if (!ps) return FALSE;
  if (hdc == NULLHANDLE) {
    ps->dc.reset();
    return TRUE;
  }
  std::shared_ptr<PrinterDc> dc = FindDc(hdc);
  if (!dc || ps->dc) return FALSE;  // one device at a time
  ps->dc = std::move(dc);
  return TRUE;
}

BOOL GpiDestroyPS(HPS hps) {
  Tables& t = Printers();
  const std::lock_guard hold(t.lock);
  return t.spaces.erase(hps) ? TRUE : FALSE;
}
