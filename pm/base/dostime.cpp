/*
 * Takes the local date and time from one reading of the system clock, so that seconds and
 * hundredths belong to the same instant.
 */
#include "pm/base/dostime.h"

#include <sys/time.h>

#include <ctime>

APIRET DosGetDateTime(DATETIME* pdt) {
  if (pdt == nullptr) return ERROR_INVALID_PARAMETER;
  timeval now{};
  gettimeofday(&now, nullptr);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  pdt->hours = static_cast<UCHAR>(local.tm_hour);
  pdt->minutes = static_cast<UCHAR>(local.tm_min);
  pdt->seconds = static_cast<UCHAR>(local.tm_sec);
  pdt->hundredths = static_cast<UCHAR>(now.tv_usec / 10000);
  pdt->day = static_cast<UCHAR>(local.tm_mday);
  pdt->month = static_cast<UCHAR>(local.tm_mon + 1);
  pdt->year = static_cast<USHORT>(local.tm_year + 1900);
  // tm_gmtoff counts seconds east of UTC, hence the minus: 3600 becomes -60.
  pdt->timezone = static_cast<SHORT>(-local.tm_gmtoff / 60);
  pdt->weekday = static_cast<UCHAR>(local.tm_wday);
  return NO_ERROR;
}
