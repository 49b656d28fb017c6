// Benchmark (not a test): reading back a 1 MiB memo and a 1 MiB rich edit
// text through the engine's cached-text refresh after a second process (this
// program started again as "change HWND N") changed them, beside
// GetWindowTextA of the same text. Prints the least of REPEATS runs in ms.
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <richedit.h>
#include "base/memory.h"
#include "controls/program_windows.h"
#include "window/window_ids.h"
#include "controls/window_texts.h"
#include "window/window_table.h"

const int TextBytes = 1 << 20;
const int Repeats = 5;

static double Now() {
  LARGE_INTEGER c, f;
  QueryPerformanceCounter(&c);
  QueryPerformanceFrequency(&f);
  return (double)c.QuadPart * 1000.0 / (double)f.QuadPart;
}

// The second process: a new 1 MiB text of lines, varied by n.
static int Change(HWND control, int n) {
  char* text = (char*)malloc(TextBytes + 1);
  for (int i = 0; i < TextBytes; i++) text[i] = (i % 64 == 62) ? '\r' : (i % 64 == 63) ? '\n' : (char)('a' + (i + n) % 26);
  text[TextBytes] = 0;
  DWORD_PTR r;
  SendMessageTimeoutA(control, WM_SETTEXT, 0, (LPARAM)text, SMTO_ABORTIFHUNG, 60000, &r);
  free(text);
  return 0;
}

static void ChangeFromAnotherProcess(HWND control, int n) {
  char self[MAX_PATH], line[MAX_PATH + 64];
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  snprintf(line, sizeof line, "\"%s\" change %lu %d", self, (unsigned long)(uintptr_t)control, n);
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  if (!CreateProcessA(nullptr, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return;
  // The change is a message sent to this thread: answer it while waiting.
  while (MsgWaitForMultipleObjects(1, &pi.hProcess, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
  }
  CloseHandle(pi.hProcess);
  CloseHandle(pi.hThread);
}

// An entry of the window table for a control of type made in parent.
static int32_t NewEntry(WindowItemType type, const char* className, HWND parent) {
  int32_t id = Windows.NewItem();
  Windows[id].Type = type;
  Windows[id].Handle = CreateWindowExA(0, className, "", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 0, 0, 300, 200, parent,
                                       (HMENU)(intptr_t)id, GetModuleHandleA(nullptr), nullptr);
  if (type == WindowTypeMemo) SendMessageA(Windows[id].Handle, EM_LIMITTEXT, 0, 0);
  if (type == WindowTypeRichEdit) SendMessageA(Windows[id].Handle, EM_EXLIMITTEXT, 0, 0x10000000);
  return id;
}

static void Measure(const char* name, int32_t id) {
  double refresh = 1e30, plain = 1e30;
  int32_t length = 0;
  char* buffer = (char*)malloc(4 * TextBytes);
  for (int k = 0; k < Repeats; k++) {
    ChangeFromAnotherProcess(Windows[id].Handle, k);
    Windows[id].TextValid = 0;  // what the window procedure does on the change notice
    SelectedWindowId = id;
    double t0 = Now();
    RefreshSelectedText();
    double t1 = Now();
    length = Windows[id].Text.Length();
    GetWindowTextA(Windows[id].Handle, buffer, 4 * TextBytes);
    double t2 = Now();
    if (t1 - t0 < refresh) refresh = t1 - t0;
    if (t2 - t1 < plain) plain = t2 - t1;
  }
  printf("%-9s read back %.2f ms (%d bytes), GetWindowTextA %.2f ms\n", name, refresh, length, plain);
  free(buffer);
}

int main(int argc, char** argv) {
  if (argc == 4 && strcmp(argv[1], "change") == 0) return Change((HWND)(uintptr_t)strtoul(argv[2], nullptr, 10), atoi(argv[3]));
  if (!InitMemory()) return 1;
  InitWindows();
  InitWindowTexts();
  Windows.NewItem();  // entry 0 stands for the main window
  HWND top = CreateWindowExA(0, "Static", "bench", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
  Windows[0].Handle = top;
  int32_t memo = NewEntry(WindowTypeMemo, "Edit", top);
  LoadLibraryA("RICHED20.DLL");
  int32_t rich = NewEntry(WindowTypeRichEdit, "RichEdit20A", top);
  Measure("memo", memo);
  Measure("rich edit", rich);
  return 0;
}
