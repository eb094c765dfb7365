// Printing in the platform layer: a printer device context on a print queue
// (or, for direct output, a PDF file), the presentation space on it in page
// units, and the document escapes. Text is drawn with GpiCharStringAt
// (gpi.h) and counts y upward from the lower left corner of the page.
// Unlike the painting of windows, everything here may be used from any
// thread; each device context and its presentation space belong to the
// thread that opened them. Plain declarations, nothing of the toolkit.
#pragma once

#include "pm/win/gpi.h"
#include "pm/win/spl.h"

struct SIZEL {
  LONG cx, cy;
};

// DevOpenDC device types.
constexpr LONG OD_QUEUED = 2;  // through the spooler: the logical address is the queue's name
constexpr LONG OD_DIRECT = 5;  // straight to a file: the logical address is its path (a PDF file)

// The data of DevOpenDC, of which the first lCount items are given.
struct DEVOPENSTRUC {
  PCSZ pszLogAddress;  // the queue's name (OD_QUEUED) or the file's path (OD_DIRECT)
  PCSZ pszDriverName;  // the queue's driver, as the queue record names it
  DRIVDATA* pdriv;     // the queue's driver data, may be null
  PCSZ pszDataType;    // "PM_Q_STD"
  PCSZ pszComment;
  PCSZ pszQueueProcName;
  PCSZ pszQueueProcParams;
  PCSZ pszSpoolerParams;
  PCSZ pszNetworkParams;
};

constexpr HDC DEV_ERROR = 0;
constexpr LONG DEV_OK = 1;
constexpr LONG DEVESC_ERROR = -1;

// Opens a printer device context: lType OD_QUEUED with the name of a queue
// the spooler lists, or OD_DIRECT with the path of a PDF file. pszToken
// ("*") and hdcComp (0) are not used. DEV_ERROR for an unknown queue, a
// missing address or another type. The page is the queue's default paper
// (A4 for a file); nothing is printed before DEVESC_STARTDOC.
HDC DevOpenDC(HAB hab, LONG lType, PCSZ pszToken, LONG lCount, const DEVOPENSTRUC* pdopData, HDC hdcComp);
// Closes the device context. A document still open is ended (and so handed
// to the spooler) first. DEV_ERROR (0) for an unknown handle, else DEV_OK.
LONG DevCloseDC(HDC hdc);

// Document escapes.
constexpr LONG DEVESC_STARTDOC = 8150;  // in: the document's name (no NUL needed), or none
constexpr LONG DEVESC_ENDDOC = 8151;    // ends the document: a queue's job goes to the spooler
constexpr LONG DEVESC_NEWFRAME = 16300; // ends the page and starts the next one
// DEV_OK, or DEVESC_ERROR when the escape is out of place (no document
// begun, a second begin) or the device refused it (the file cannot be
// written, the spooler did not take the job). pbOutData and plOutCount are
// not used.
LONG DevEscape(HDC hdc, LONG lCode, LONG lInCount, const BYTE* pbInData, LONG* plOutCount, BYTE* pbOutData);

// Presentation space options: page units, coordinate size, association.
constexpr ULONG PU_PELS = 0x0008;      // device pixels
constexpr ULONG PU_LOMETRIC = 0x000C;  // 0.1 mm
constexpr ULONG GPIF_DEFAULT = 0x0000;
constexpr ULONG GPIF_LONG = 0x0200;
constexpr ULONG GPIT_NORMAL = 0x0000;
constexpr ULONG GPIA_NOASSOC = 0x0000;
constexpr ULONG GPIA_ASSOC = 0x4000;

// A presentation space for a printer device context, in the page units of
// flOptions; with GPIA_ASSOC it is associated with hdc at once. The page
// size psizlSize is taken from the device (0 x 0). Its font is the printer's
// default: a fixed-width face at 10 characters per inch (Courier 12 points,
// or the face that stands in for it). GPI_ERROR (0) for an unknown device
// context or units other than these.
HPS GpiCreatePS(HAB hab, HDC hdc, const SIZEL* psizlSize, ULONG flOptions);
// Associates the space with a printer device context, or with none (0).
BOOL GpiAssociate(HPS hps, HDC hdc);
BOOL GpiDestroyPS(HPS hps);
