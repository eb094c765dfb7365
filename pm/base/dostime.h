// Date and time of the Dos* services. Plain C++, no Qt.
#pragma once

#include "pm/base/os2def.h"

struct DATETIME {
  UCHAR hours;
  UCHAR minutes;
  UCHAR seconds;
  UCHAR hundredths;
  UCHAR day;
  UCHAR month;
  USHORT year;
  SHORT timezone;  // minutes west of UTC
  UCHAR weekday;   // 0 = Sunday
};

// The local date and time.
APIRET DosGetDateTime(DATETIME* pdt);
