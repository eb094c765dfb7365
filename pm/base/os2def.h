// Basic types and return codes of the platform layer, under the names the
// program uses. Plain C++, no Qt.
#pragma once

#include <cstdint>

using BYTE = std::uint8_t;
using CHAR = char;
using UCHAR = unsigned char;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using BOOL = std::uint32_t;
using PVOID = void*;
using PSZ = char*;
using PCSZ = const char*;
using APIRET = ULONG;
using HMODULE = ULONG;  // 0: the program itself

#ifndef TRUE
constexpr BOOL TRUE = 1;
#endif
#ifndef FALSE
constexpr BOOL FALSE = 0;
#endif

// Return codes of the Dos* services.
constexpr APIRET NO_ERROR = 0;
constexpr APIRET ERROR_FILE_NOT_FOUND = 2;
constexpr APIRET ERROR_PATH_NOT_FOUND = 3;
constexpr APIRET ERROR_ACCESS_DENIED = 5;
constexpr APIRET ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr APIRET ERROR_WRITE_FAULT = 29;
constexpr APIRET ERROR_READ_FAULT = 30;
constexpr APIRET ERROR_SHARING_VIOLATION = 32;
constexpr APIRET ERROR_FILE_EXISTS = 80;
constexpr APIRET ERROR_INVALID_PARAMETER = 87;
constexpr APIRET ERROR_BUFFER_OVERFLOW = 111;
constexpr APIRET ERROR_DISK_FULL = 112;
constexpr APIRET ERROR_INVALID_NAME = 123;
constexpr APIRET ERROR_FILENAME_EXCED_RANGE = 206;
constexpr APIRET ERROR_DOSSUB_NOMEM = 310;
constexpr APIRET ERROR_DOSSUB_OVERLAP = 311;
constexpr APIRET ERROR_DOSSUB_BADSIZE = 312;
constexpr APIRET ERROR_DOSSUB_BADFLAG = 313;
constexpr APIRET ERROR_DOSSUB_BADSELECTOR = 314;
