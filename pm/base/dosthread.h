// Threads of the Dos* services. Plain C++, no Qt.
#pragma once

#include "pm/base/os2def.h"

using TID = ULONG;
using PTID = TID*;
// A thread function receives the parameter given to DosCreateThread.
using PFNTHREAD = void (*)(PVOID param);

constexpr APIRET ERROR_INVALID_THREADID = 309;
constexpr APIRET ERROR_THREAD_NOT_TERMINATED = 294;
constexpr APIRET ERROR_MAX_THRDS_REACHED = 164;

// DosCreateThread flags: the thread runs at once (the only kind there is).
constexpr ULONG CREATE_READY = 0;
// DosWaitThread options.
constexpr ULONG DCWW_WAIT = 0;
constexpr ULONG DCWW_NOWAIT = 1;

// Starts pfn(param) on a thread of its own and puts its identifier (never 0)
// into *ptid. The thread ends when pfn returns; nobody has to wait for it.
// cbStack is the least stack the thread needs; it gets at least the
// platform's usual stack. ERROR_MAX_THRDS_REACHED when no thread can be had.
APIRET DosCreateThread(PTID ptid, PFNTHREAD pfn, PVOID param, ULONG flags, ULONG cbStack);
// DCWW_WAIT: waits until the thread *ptid has ended. DCWW_NOWAIT: only
// tells, ERROR_THREAD_NOT_TERMINATED while it runs. ERROR_INVALID_THREADID
// for a thread that has ended and been waited for, or never existed; a
// thread cannot wait for itself.
APIRET DosWaitThread(PTID ptid, ULONG option);
// Waits until every thread started by DosCreateThread has ended; the window
// services call it before they shut down, so that no thread outlives them.
void DosWaitAllThreads();
