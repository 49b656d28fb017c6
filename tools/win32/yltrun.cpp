// yltrun PROGRAM [ARGS...]: runs a Windows program, waits for it and prints
// its full 32-bit exit code ("exit code N"), which a Unix exit status cuts
// to one byte. With YLTRUN_TEMP set, the program's TMP and TEMP name that
// folder (Wine sets them from its registry, so the caller cannot).
// With YLTRUN_DEADLINE=MS, a program still running after MS milliseconds is
// asked to end as a user would: its dialogs and message boxes are closed
// (a box without a Cancel button by its first button) and its windows get
// WM_CLOSE, every 100 ms. It prints "closed after N ms" then; one that has
// still not ended 30 s later (a loaded machine can take seconds to end a
// process) is reported as "hung", with its top-level windows, and terminated.
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include "quoted_args.h"

static BOOL CALLBACK ClickFirstButton(HWND child, LPARAM clicked) {
  char name[16];
  if (!GetClassNameA(child, name, sizeof name) || strcmp(name, "Button") != 0) return TRUE;
  PostMessageA(child, BM_CLICK, 0, 0);
  *(bool*)clicked = true;
  return FALSE;
}

// Closes one shown top-level window of the process: a dialog by Cancel
// (WM_CLOSE does nothing in a box of Yes and No alone, so its first button
// is clicked every other round), any other window by WM_CLOSE.
static BOOL CALLBACK CloseWindowOf(HWND w, LPARAM round) {
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  DWORD target = (DWORD)(round >> 8);
  if (pid != target || !IsWindowVisible(w)) return TRUE;
  char name[64];
  GetClassNameA(w, name, sizeof name);
  if (strcmp(name, "#32770") == 0) {
    bool clicked = false;
    if (round & 1) EnumChildWindows(w, ClickFirstButton, (LPARAM)&clicked);
    if (!clicked) PostMessageA(w, WM_COMMAND, IDCANCEL, 0);
  } else {
    PostMessageA(w, WM_CLOSE, 0, 0);
  }
  return TRUE;
}

// Prints one top-level window of the process: what a hung program shows.
static BOOL CALLBACK PrintWindowOf(HWND w, LPARAM pid) {
  DWORD owner = 0;
  GetWindowThreadProcessId(w, &owner);
  if (owner != (DWORD)pid) return TRUE;
  char name[64] = "", text[128] = "";
  GetClassNameA(w, name, sizeof name);
  GetWindowTextA(w, text, sizeof text);
  printf("window %s [%s]%s%s\n", name, text, IsWindowVisible(w) ? " shown" : " hidden",
         IsWindowEnabled(w) ? "" : " disabled");
  return TRUE;
}

// Waits for the process; after the deadline, closes its windows until it
// ends. False when it had not ended 30 s after the deadline.
static bool WaitOrClose(const PROCESS_INFORMATION& pi, DWORD deadline) {
  if (WaitForSingleObject(pi.hProcess, deadline) == WAIT_OBJECT_0) return true;
  printf("closed after %lu ms\n", deadline);
  for (int round = 0; round < 300; round++) {
    EnumWindows(CloseWindowOf, (LPARAM)pi.dwProcessId << 8 | (round & 1));
    if (WaitForSingleObject(pi.hProcess, 100) == WAIT_OBJECT_0) return true;
  }
  return false;
}

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: yltrun PROGRAM [ARGS...]\n");
    return 2;
  }
  char temp[MAX_PATH];
  DWORD n = GetEnvironmentVariableA("YLTRUN_TEMP", temp, sizeof temp);
  if (n > 0 && n < sizeof temp) {
    SetEnvironmentVariableA("TMP", temp);
    SetEnvironmentVariableA("TEMP", temp);
  }
  char deadline[32];
  n = GetEnvironmentVariableA("YLTRUN_DEADLINE", deadline, sizeof deadline);
  DWORD wait = n > 0 && n < sizeof deadline ? (DWORD)strtoul(deadline, nullptr, 10) : INFINITE;
  std::string line;
  for (int i = 1; i < argc; i++) AppendQuoted(line, argv[i]);
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) {
    fprintf(stderr, "yltrun: cannot start %s (error %lu)\n", argv[1], GetLastError());
    return 2;
  }
  if (!WaitOrClose(pi, wait)) {
    printf("hung\n");
    EnumWindows(PrintWindowOf, (LPARAM)pi.dwProcessId);
    TerminateProcess(pi.hProcess, 99);
    WaitForSingleObject(pi.hProcess, INFINITE);
  }
  DWORD code = 0;
  GetExitCodeProcess(pi.hProcess, &code);
  printf("exit code %lu\n", code);
  fflush(stdout);
  return (int)code;
}
