// The spooler of the platform layer: the list of print queues, which are
// the CUPS queues in the order CUPS lists them. Plain declarations, nothing
// of the toolkit.
#pragma once

#include "pm/win/pmwin.h"

// Driver data of a queue: what its driver needs to know of the device.
struct DRIVDATA {
  LONG cb;        // bytes of the whole record
  LONG lVersion;  // 0
  char szDeviceName[32];  // the queue's name, cut to 31 characters
  char abGeneralData[4];  // nothing of ours
};

// A queue record of level 3. Every text is program text (code page 850) and,
// like the driver data, lies in the buffer that SplEnumQueue filled.
struct PRQINFO3 {
  PSZ pszName;        // the queue's name, as DevOpenDC takes it
  USHORT uPriority;   // 0: the spooler's default
  USHORT fsType;      // 0
  PSZ pszComment;     // the queue's description, may be empty
  PSZ pszPrinters;    // where the device stands (location), may be empty
  PSZ pszDriverName;  // the device's make and model, may be empty
  DRIVDATA* pDriverData;
};

constexpr ULONG NERR_BufTooSmall = 2123;
constexpr ULONG ERROR_MORE_DATA = 234;
constexpr ULONG ERROR_INVALID_LEVEL = 124;

// Lists the print queues at level 3 (the only level there is) into pBuf:
// the records first, in the spooler's order, then the texts and driver data
// they point to. *pcTotal receives the number of queues, *pcbNeeded the
// bytes all of them need, *pcReturned the number of records that fit whole
// into cbBuf bytes. Result NO_ERROR when all fitted, ERROR_MORE_DATA when
// some did and NERR_BufTooSmall when none did (so cbBuf 0 asks for the
// sizes). pszComputerName must be empty (the local spooler).
ULONG SplEnumQueue(PCSZ pszComputerName, ULONG ulLevel, PVOID pBuf, ULONG cbBuf, ULONG* pcReturned, ULONG* pcTotal,
                   ULONG* pcbNeeded, PVOID pReserved);
