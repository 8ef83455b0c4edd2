#pragma once

// The editor's last words on SIGSEGV and SIGABRT: "Error: signal N:" and the
// raw stack frames on standard error, then exit status 1. A crash may come
// from inside the allocator, so the handler allocates nothing and takes no
// lock: the frames are written by backtrace_symbols_fd and the process ends
// with _exit.

// Installs OnCrashSignal for SIGABRT and SIGSEGV.
void InstallCrashHandler();
void OnCrashSignal(int signal);
