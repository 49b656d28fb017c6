// yltwin PROGRAM [args=WORDS] MODE ... (Usage below gives what each mode
// takes): runs a Windows program with the command-line words of args=
// (each in double quotes, as yltrun writes its arguments), waits for its
// visible main window (class "YeltoProgClass"), prints the window's
// caption, status-bar text and graphics area, with close posts WM_CLOSE to
// it from this process, then waits for the program to end and prints its
// exit code and the milliseconds from start to the window's showing and to
// the end. A program still running at the timeout is reported ("still
// running"), ended with exit code 99 and counts as a wait that ran out.
//
// With input (or dialogs, the same) SCRIPT is played word by word, words
// separated by spaces; in TEXT, CAPTION, LINE and CONTROL '_' stands for a
// space and '\_' for '_'. Keys and pointer moves are real input (SendInput,
// SetCursorPos) and go to the program's window in front, asked for again
// before each such word; a key word ends once the program has read its keys:
//   kVK[e]   press and release virtual key VK (decimal); e: an extended key
//   dVK[e], uVK[e]   press only, release only (d16 k65 u16 types "A")
//   mX,Y     move the pointer to client pixel (X, Y) of the main window
//   l, r     click the left or the right button where the pointer is
//   press=BUTTON, release=BUTTON   press only, release only the left or the
//            right button where the pointer is: "m10,10 press=left m40,20
//            release=left" drags
//   wMS      wait MS milliseconds
//   type=TEXT      type TEXT as keys into the focus, Shift held where needed
//   shot=FILE      save a client area as a 32-bit BMP: that of the window the
//                  last f found while it shows, else the main window's, once
//                  the program has painted it
//   pixel=X,Y      print "pixel X,Y RRGGBB" for that client pixel of the
//                  window shot= would save, as the pixels mode's X,Y does
// The controls get the button messages of a click, without the pointer, and
// the word ends once the program has handled them; a point outside the client
// area of the control's window is not clicked but fails:
//   click=CONTROL  click the middle of a shown, enabled control of an enabled
//                  window of the program, once there: #ID or its text ('&'
//                  not counted)
//   pick=CONTROL:LINE   click the line LINE of list box CONTROL
//   select=CONTROL click a field (an edit field, a memo, a combo box's edit
//                  part) and select all its text, so that typing replaces it
//   answer=BUTTON  wait for the program's next dialog or message box, print
//                  it, click its button BUTTON (its text or #ID) and wait
//                  until it has gone
// A word that reads a list box or a combo box, shown, enabled or not:
//   lines=CONTROL  print "lines [CONTROL] N" and "line K [TEXT]" for each,
//                  " chosen" after the selected one
// Waits, each printed when it ends ("seen caption [...]"):
//   caption=TEXT   wait for the main window's caption to start with TEXT
//   status=TEXT    wait for the status text to start with TEXT
// and the words of the program's other windows:
//   fCAPTION   wait for a shown top-level window of the program with that
//              caption: a message box, a system dialog, a window it made
//   gID        print the text of item ID of that window ("item ID [text]")
//   tID=TEXT   set the text of item ID
//   sID=N      select line N of combo box ID, as a user's choice (the filter)
//   cID        click item ID in its middle, as click= does
//   q          wait for the main window's caption to change, print it as final
// The script ends with its last word; then the window is closed. A word
// that cannot act stops it: the words after it do not run, a message and
// then "yltwin: the script stopped at word N of M, ..." go to the standard
// error, and the probe exits with its code (see ProbeResult); every wait
// ends at the timeout.
// With latency N (a benchmark, not a test) N presses of the A key are sent
// one at a time, each stamped with QueryPerformanceCounter; the program is
// to show the number of keys it has read as its caption, and the time until
// the caption shows each new count is measured. Prints min, mean and max.
// With CONTROLS n, the child windows of the main window with control ids 1
// to n are reported (shown or hidden): class, style, extended style and place;
// with ready, once the caption starts with "done", and then the window is closed.
// pixels reads the client area back (BitBlt from the window's device context
// into a 32-bit DIB section), then closes the window. Its options, in order
// of use: size=W,H gives the window a client area of W x H; after=MS waits
// that long first; shot=FILE.bmp saves the client area; X,Y prints
// "pixel X,Y RRGGBB" for that client pixel. A window gone before an option
// ends them: nothing is read from it or written for it.
#include <windows.h>
#include <dlgs.h>
#include <stdio.h>
#include <string.h>
#include <string>
#include "quoted_args.h"
#include "window/item_ids.h"

// The probe's own exit code; the program's is printed as "exit code N".
enum ProbeResult {
  ProbeDone = 0,
  ProbeUsage = 2,       // bad arguments, an unknown word, a program or file that cannot be made
  ProbeWindowGone = 3,  // the program's window is gone (or never showed) when a word needs it
  ProbeFailed = 4,      // a wait ran out, a control, line, key, item or button is not there, or
                        // a point to click lies outside its window's client area
};

// The program under the probe.
struct Probe {
  HANDLE Process;
  DWORD ProcessId;
  HWND Main;
  HWND Front;  // the window keys go to: the main window, or a program window clicked in
  HWND Found;  // the window the last f found
  bool InputStarted;
  int ClicksSent;    // button messages sent to the program's windows
  int ClicksTaken;   // of those, the ones its windows have handled
  DWORD Timeout;
  char StartCaption[512];
};

// Each mode with what it takes; a TIMEOUT-MS comes after the mode and its
// argument, so a mode is named wherever a timeout is.
static const char* const Usage =
    "usage: yltwin PROGRAM [args=WORDS] [watch|close|ready [TIMEOUT-MS [CONTROLS]]]\n"
    "       yltwin PROGRAM [args=WORDS] input|dialogs SCRIPT [TIMEOUT-MS [CONTROLS]]\n"
    "       yltwin PROGRAM [args=WORDS] latency N [TIMEOUT-MS [CONTROLS]]\n"
    "       yltwin PROGRAM [args=WORDS] pixels [TIMEOUT-MS [size=W,H|after=MS|shot=FILE.bmp|X,Y]...]\n"
    "args=WORDS: the program's command-line words, separated by spaces ('_' a space, '\\_' a '_')\n"
    "exit codes: 0 every word and option acted, 2 bad arguments or words, 3 the program's window gone\n"
    "when needed, 4 a wait ran out (the program's end too), a control, line, item or button missing,\n"
    "or a point to click outside its window\n";

// The dialog items a script names in gID, tID, sID and cID.
static_assert(DialogOkId == IDOK && DialogCancelId == IDCANCEL, "OK and Cancel are the dialog manager's");
static_assert(FileDialogNameComboId == cmb13 && FileDialogNameEditId == edt1 && FileDialogFilterId == cmb1,
              "the file dialogs' items are the system's");

static void PrintUsage() {
  fputs(Usage, stderr);
  fprintf(stderr,
          "dialog items: OK %d, Cancel %d; the input dialog's field %d and prompts %d, %d, %d;\n"
          "the file dialogs' name box %d (or %d) and filter list %d\n",
          DialogOkId, DialogCancelId, InputDialogEditId, InputDialogLineIds[0], InputDialogLineIds[1],
          InputDialogLineIds[2], FileDialogNameComboId, FileDialogNameEditId, FileDialogFilterId);
}

// The exit code a program still running at the end of the probe's wait for
// it is ended with; the probe prints it as the program's.
const UINT EndedByProbe = 99;

static bool ProgramEnded(const Probe& p) { return WaitForSingleObject(p.Process, 0) == WAIT_OBJECT_0; }

static bool IsDialogWindow(HWND w) {
  char name[64];
  return GetClassNameA(w, name, sizeof name) && strcmp(name, "#32770") == 0;
}

struct Search {
  DWORD ProcessId;
  HWND Found;
};

static BOOL CALLBACK MatchWindow(HWND w, LPARAM p) {
  Search* s = (Search*)p;
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  char name[64];
  if (pid == s->ProcessId && GetClassNameA(w, name, sizeof name) && strcmp(name, "YeltoProgClass") == 0 &&
      IsWindowVisible(w)) {
    s->Found = w;
    return FALSE;
  }
  return TRUE;
}

// A key event as SendInput takes it. Shift keys need their scan code: the
// system tells left from right by it.
static INPUT KeyInput(WORD vk, bool extended, bool up) {
  INPUT in = {};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = vk;
  in.ki.wScan = vk == VK_RSHIFT ? 0x36 : (WORD)MapVirtualKeyA(vk, 0);
  in.ki.dwFlags = (extended ? KEYEVENTF_EXTENDEDKEY : 0) | (up ? KEYEVENTF_KEYUP : 0);
  return in;
}

static void SendKey(WORD vk, bool extended, bool up) {
  INPUT in = KeyInput(vk, extended, up);
  SendInput(1, &in, sizeof in);
}

// Mouse buttons as the words name them, with the MOUSEINPUT flags of their
// press and their release.
struct MouseButton {
  const char* Name;
  DWORD Down, Up;
};

static const MouseButton Buttons[] = {
    {"left", MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP},
    {"right", MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP},
};

// The button events in flags, in order, where the pointer is: no move flag,
// so the program gets them at the pointer's place.
static void SendButtonEvents(const DWORD* flags, int count) {
  INPUT in[2] = {};
  for (int i = 0; i < count; i++) {
    in[i].type = INPUT_MOUSE;
    in[i].mi.dwFlags = flags[i];
  }
  SendInput((UINT)count, in, sizeof in[0]);
}

static void SendButton(DWORD down, DWORD up) {
  const DWORD flags[2] = {down, up};
  SendButtonEvents(flags, 2);
}

// Input goes to the foreground window; windows of other programs on the same
// display may take that place at any time, so it is asked for again before
// every word that sends input. A window just brought forward gets a moment
// before the input.
static void BringToFront(HWND window) {
  if (GetForegroundWindow() == window) return;
  for (int i = 0; i < 40 && GetForegroundWindow() != window; i++) {
    SetForegroundWindow(window);
    Sleep(50);
  }
  Sleep(300);
}

// Real input: keys and the pointer. The first of a script waits a moment
// too: a window just activated takes the keys' state from the display once
// more, which would drop a Shift pressed meanwhile.
static void FrontForInput(Probe& p, HWND window) {
  BringToFront(window);
  if (!p.InputStarted) Sleep(300);
  p.InputStarted = true;
}

// A word's text up to the next space, with '_' for a space and "\_" for '_'.
static const char* TakeText(const char* p, char* out, size_t size) {
  size_t n = 0;
  for (; *p && *p != ' '; p++) {
    char c = *p == '_' ? ' ' : *p;
    if (*p == '\\' && p[1] == '_') c = *++p;
    if (n + 1 < size) out[n++] = c;
  }
  out[n] = 0;
  return p;
}

static bool StartsWith(const char* s, const char* head) { return strncmp(s, head, strlen(head)) == 0; }

// The text a control holds (its caption, an edit field's contents), asked of
// the control itself: across processes GetWindowTextA reads only the
// system's copy, which some controls never set.
static void ControlText(HWND w, char* out, size_t size) {
  DWORD_PTR answer = 0;
  out[0] = 0;
  if (!SendMessageTimeoutA(w, WM_GETTEXT, size, (LPARAM)out, SMTO_ABORTIFHUNG, 2000, &answer)) out[0] = 0;
  out[size - 1] = 0;
}

// A caption with the '&' marks of its access keys taken out.
static void WithoutAccessMarks(const char* s, char* out, size_t size) {
  size_t n = 0;
  for (; *s && n + 1 < size; s++)
    if (*s != '&' || s[1] == '&') out[n++] = *s == '&' ? *++s : *s;
  out[n] = 0;
}

// CONTROL of a word: "#ID" or the control's text.
struct ControlRef {
  int Id;  // -1: by text
  char Text[256];
};

static ControlRef ParseControlRef(const char* s) {
  ControlRef r;
  r.Id = -1;
  if (s[0] == '#') {
    r.Id = atoi(s + 1);
    r.Text[0] = 0;
  } else {
    snprintf(r.Text, sizeof r.Text, "%s", s);
  }
  return r;
}

static bool ControlMatches(HWND w, const ControlRef& ref) {
  if (ref.Id >= 0) return GetDlgCtrlID(w) == ref.Id;
  char text[256], bare[256];
  ControlText(w, text, sizeof text);
  WithoutAccessMarks(text, bare, sizeof bare);
  return strcmp(bare, ref.Text) == 0;
}

struct ControlSearch {
  const ControlRef* Ref;
  bool Reachable;  // enabled, in an enabled window: one a user can click
  HWND Found;
};

static BOOL CALLBACK MatchControl(HWND w, LPARAM p) {
  ControlSearch* s = (ControlSearch*)p;
  if (!IsWindowVisible(w) || (s->Reachable && !IsWindowEnabled(w)) || !ControlMatches(w, *s->Ref)) return TRUE;
  s->Found = w;
  return FALSE;
}

struct TopSearch {
  DWORD ProcessId;
  const ControlRef* Ref;
  bool Reachable;
  HWND Found;
};

// The shown top-level windows of the program; for a control a user reaches,
// the enabled ones only: a modal dialog's owner is disabled.
static BOOL CALLBACK MatchTopForControl(HWND w, LPARAM p) {
  TopSearch* s = (TopSearch*)p;
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  if (pid != s->ProcessId || !IsWindowVisible(w) || (s->Reachable && !IsWindowEnabled(w))) return TRUE;
  ControlSearch c = {s->Ref, s->Reachable, nullptr};
  EnumChildWindows(w, MatchControl, (LPARAM)&c);
  s->Found = c.Found;
  return !c.Found;
}

// A shown control of a shown window of the program; reachable: enabled, in
// an enabled window, as click= needs it. A word that only reads a control
// (lines=) reads it in a window a modal dialog has disabled too.
static HWND FindControl(const Probe& p, const ControlRef& ref, bool reachable = true) {
  TopSearch s = {p.ProcessId, &ref, reachable, nullptr};
  EnumWindows(MatchTopForControl, (LPARAM)&s);
  return s.Found;
}

// A shown top-level window of the program: the first in the z-order (the
// front one) that passes every test given.
struct WindowSearch {
  DWORD ProcessId;
  bool DialogsOnly;     // system dialogs and message boxes ("#32770") only
  const char* Caption;  // nullptr: any
  HWND Owner;           // nullptr: any
  HWND Found;
};

static BOOL CALLBACK MatchTopWindow(HWND w, LPARAM p) {
  WindowSearch* s = (WindowSearch*)p;
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  char caption[256] = "";
  if (pid != s->ProcessId || !IsWindowVisible(w) || (s->DialogsOnly && !IsDialogWindow(w))) return TRUE;
  if (s->Owner && GetWindow(w, GW_OWNER) != s->Owner) return TRUE;
  GetWindowTextA(w, caption, sizeof caption);
  if (s->Caption && strcmp(caption, s->Caption) != 0) return TRUE;
  s->Found = w;
  return FALSE;
}

static HWND FindTopWindow(const Probe& p, bool dialogsOnly, const char* caption, HWND owner) {
  WindowSearch s = {p.ProcessId, dialogsOnly, caption, owner, nullptr};
  EnumWindows(MatchTopWindow, (LPARAM)&s);
  return s.Found;
}

// answer=: the program's message box or system dialog in front.
static HWND FindDialog(const Probe& p) { return FindTopWindow(p, true, nullptr, nullptr); }

// The client pixels of a window as top-down 32-bit pixels 0x00RRGGBB.
struct ClientPixels {
  int Width, Height;
  unsigned* Bits;
  HBITMAP Bitmap;
};

static ClientPixels ReadClient(HWND window) {
  RECT r;
  GetClientRect(window, &r);
  ClientPixels c = {r.right, r.bottom, nullptr, nullptr};
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = c.Width;
  info.bmiHeader.biHeight = -c.Height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  HDC screen = GetDC(window);
  HDC memory = CreateCompatibleDC(screen);
  void* bits = nullptr;
  c.Bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  c.Bits = (unsigned*)bits;
  HGDIOBJ old = SelectObject(memory, c.Bitmap);
  BitBlt(memory, 0, 0, c.Width, c.Height, screen, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
  ReleaseDC(window, screen);
  return c;
}

static bool SaveBitmap(const ClientPixels& c, const char* path) {
  FILE* f = fopen(path, "wb");
  if (!f) return false;
  unsigned size = (unsigned)c.Width * c.Height * 4;
  BITMAPFILEHEADER h = {};
  BITMAPINFOHEADER info = {};
  h.bfType = 0x4D42;
  h.bfOffBits = sizeof h + sizeof info;
  h.bfSize = h.bfOffBits + size;
  info.biSize = sizeof info;
  info.biWidth = c.Width;
  info.biHeight = -c.Height;
  info.biPlanes = 1;
  info.biBitCount = 32;
  bool written = fwrite(&h, sizeof h, 1, f) == 1 && fwrite(&info, sizeof info, 1, f) == 1 &&
                 fwrite(c.Bits, size, 1, f) == 1;
  return fclose(f) == 0 && written;
}

// What a word that reads a window of the program needs: the program running,
// its main window and that window there, and a client area to read. what
// names the word in the message.
static int CheckWindow(const Probe& p, HWND window, const char* what) {
  if (ProgramEnded(p) || !IsWindow(p.Main) || !IsWindow(window)) {
    fprintf(stderr, "yltwin: the program's window is gone before %s: the program %s\n", what,
            ProgramEnded(p) ? "has ended" : "destroyed it");
    return ProbeWindowGone;
  }
  RECT r = {};
  GetClientRect(window, &r);
  if (r.right <= 0 || r.bottom <= 0) {
    fprintf(stderr, "yltwin: the program's window has no client area to read at %s\n", what);
    return ProbeWindowGone;
  }
  return ProbeDone;
}

// "pixel X,Y RRGGBB" for that client pixel of window, 000000 outside its
// client area.
static void PrintClientPixel(HWND window, int x, int y) {
  ClientPixels c = ReadClient(window);
  unsigned v = x >= 0 && y >= 0 && x < c.Width && y < c.Height ? c.Bits[y * c.Width + x] & 0xFFFFFF : 0;
  printf("pixel %d,%d %06X\n", x, y, v);
  DeleteObject(c.Bitmap);
}

static int SaveClient(const Probe& p, HWND window, const char* path, const char* what) {
  int result = CheckWindow(p, window, what);
  if (result != ProbeDone) return result;
  ClientPixels c = ReadClient(window);
  bool saved = c.Bits && SaveBitmap(c, path);
  DeleteObject(c.Bitmap);
  if (saved) return ProbeDone;
  fprintf(stderr, "yltwin: cannot write %s\n", path);
  return ProbeUsage;
}

static void SetClientSize(HWND window, int w, int h) {
  RECT r = {0, 0, w, h};
  AdjustWindowRectEx(&r, (DWORD)GetWindowLongA(window, GWL_STYLE), FALSE, (DWORD)GetWindowLongA(window, GWL_EXSTYLE));
  SetWindowPos(window, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOMOVE);
}

enum PixelsOption { OptionUnknown, OptionSize, OptionAfter, OptionShot, OptionPixel };

// What a pixels option is, with its numbers in x and y.
static PixelsOption ParsePixelsOption(const char* s, int& x, int& y) {
  if (sscanf(s, "size=%d,%d", &x, &y) == 2) return OptionSize;
  if (sscanf(s, "after=%d", &x) == 1) return OptionAfter;
  if (strncmp(s, "shot=", 5) == 0 && s[5]) return OptionShot;
  if (sscanf(s, "%d,%d", &x, &y) == 2) return OptionPixel;
  return OptionUnknown;
}

// Other programs' windows may be open on the same display: the window goes
// to the top-left corner above them, and is painted again before each wait.
// A window gone before an option (the program ended during a wait) ends the
// options there; nothing is read from it or written for it. The options
// were checked before the program started.
static int ProbePixels(const Probe& p, int argc, char** argv) {
  SetWindowPos(p.Main, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
  for (int k = 0; k < argc; k++) {
    char what[300];
    snprintf(what, sizeof what, "\"%s\"", argv[k]);
    int x = 0, y = 0, result = CheckWindow(p, p.Main, what);
    if (result != ProbeDone) return result;
    switch (ParsePixelsOption(argv[k], x, y)) {
      case OptionSize:
        SetClientSize(p.Main, x, y);
        break;
      case OptionAfter:
        InvalidateRect(p.Main, nullptr, TRUE);
        Sleep((DWORD)x);
        break;
      case OptionShot:
        result = SaveClient(p, p.Main, argv[k] + 5, what);
        break;
      case OptionPixel:
        PrintClientPixel(p.Main, x, y);
        break;
      case OptionUnknown:
        fprintf(stderr, "yltwin: unknown pixels option %s\n", what);
        result = ProbeUsage;
        break;
    }
    if (result != ProbeDone) return result;
  }
  return ProbeDone;
}

// Polls ready() every 20 ms up to the timeout: ProbeDone once it holds, else
// the failure after its message; the program's end ends the wait too.
template <class Ready>
static int WaitFor(const Probe& p, const char* word, const char* waitingFor, Ready ready) {
  DWORD begin = GetTickCount();
  for (;;) {
    if (ready()) return ProbeDone;
    if (ProgramEnded(p)) {
      fprintf(stderr, "yltwin: the program ended while \"%s\" waited for %s\n", word, waitingFor);
      return ProbeWindowGone;
    }
    if (GetTickCount() - begin >= p.Timeout) {
      fprintf(stderr, "yltwin: \"%s\" waited %lu ms for %s in vain\n", word, (unsigned long)p.Timeout, waitingFor);
      return ProbeFailed;
    }
    Sleep(20);
  }
}

// The window that keys go to: the program window last clicked in while it
// lasts, else the main window.
static HWND FrontWindow(Probe& p) {
  if (!p.Front || !IsWindow(p.Front) || !IsWindowVisible(p.Front)) p.Front = p.Main;
  return p.Front;
}

// The answers to the button messages sent with SendMessageCallbackA come
// through the probe's own queue, as it looks at it.
static void CALLBACK NoteClickTaken(HWND, UINT, ULONG_PTR taken, LRESULT) { ++*(int*)taken; }

static void TakeAnswers() {
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
}

// A point no user reaches: outside the client area of a window that holds
// the control (a control placed in pixels where fields were meant). at is
// in the control's client pixels.
static int CheckReachable(const char* word, HWND control, POINT at) {
  for (HWND w = control; GetWindowLongA(w, GWL_STYLE) & WS_CHILD;) {
    HWND holder = GetParent(w);
    if (!holder) break;
    POINT there = at;
    MapWindowPoints(control, holder, &there, 1);
    RECT r = {};
    GetClientRect(holder, &r);
    if (!PtInRect(&r, there)) {
      fprintf(stderr,
              "yltwin: \"%s\": the point to click lies at %ld,%ld of its window's client area of %ldx%ld, outside it\n",
              word, there.x, there.y, r.right, r.bottom);
      return ProbeFailed;
    }
    w = holder;
  }
  return ProbeDone;
}

// A click as the control gets it from the pointer, without the pointer: the
// button's messages at client point at of the deepest shown child there (a
// combo box's field). The pointer is shared with every window on the display
// and its moves may reach the program late; these need neither it nor the
// front. The messages are sent, and the word ends once the control has
// handled them: what it told the program (the click latch) and the focus it
// took are there before the next word, whose keys would otherwise reach the
// control that had the focus. A running program handles them when it next
// looks at its queue. A button of a system dialog that opens a box of that
// dialog's own (a file dialog's question) has handled its click only when the
// box closes: the box showing ends the wait too.
static int ClickOn(Probe& p, const char* word, HWND control, POINT at) {
  for (HWND child; (child = ChildWindowFromPointEx(control, at, CWP_SKIPINVISIBLE)) && child != control;) {
    MapWindowPoints(control, child, &at, 1);
    control = child;
  }
  int result = CheckReachable(word, control, at);
  if (result != ProbeDone) return result;
  HWND root = GetAncestor(control, GA_ROOT);
  bool dialog = IsDialogWindow(root);
  HWND boxBefore = dialog ? FindTopWindow(p, true, nullptr, root) : nullptr;
  const UINT messages[2] = {WM_LBUTTONDOWN, WM_LBUTTONUP};
  const WPARAM buttons[2] = {MK_LBUTTON, 0};
  for (int k = 0; k < 2; k++) {
    if (!SendMessageCallbackA(control, messages[k], buttons[k], MAKELPARAM(at.x, at.y), NoteClickTaken,
                              (ULONG_PTR)&p.ClicksTaken)) {
      fprintf(stderr, "yltwin: \"%s\": the click cannot be sent (error %lu)\n", word, GetLastError());
      return ProgramEnded(p) ? ProbeWindowGone : ProbeFailed;
    }
    p.ClicksSent++;
  }
  p.Front = root;
  return WaitFor(p, word, "the program to take the click", [&] {
    TakeAnswers();
    if (p.ClicksTaken == p.ClicksSent) return true;
    HWND box = dialog ? FindTopWindow(p, true, nullptr, root) : nullptr;
    return box && box != boxBefore;
  });
}

// A click in the middle of control.
static int ClickMiddle(Probe& p, const char* word, HWND control) {
  RECT r;
  GetClientRect(control, &r);
  POINT middle = {r.right / 2, r.bottom / 2};
  return ClickOn(p, word, control, middle);
}

static int WaitForControl(const Probe& p, const char* word, const ControlRef& ref, HWND& control,
                          bool reachable = true) {
  char waitingFor[300];
  const char* kind = reachable ? "a shown, enabled control" : "a shown control";
  if (ref.Id >= 0)
    snprintf(waitingFor, sizeof waitingFor, "%s #%d", kind, ref.Id);
  else
    snprintf(waitingFor, sizeof waitingFor, "%s \"%s\"", kind, ref.Text);
  return WaitFor(p, word, waitingFor, [&] { return (control = FindControl(p, ref, reachable)) != nullptr; });
}

// The control that the rest of a word names, #ID or its text, once there;
// name holds it as the messages write it.
static int WaitForNamedControl(const Probe& p, const char* word, const char* target, char (&name)[256],
                               HWND& control, bool reachable = true) {
  TakeText(target, name, sizeof name);
  control = nullptr;
  return WaitForControl(p, word, ParseControlRef(name), control, reachable);
}

static int ClickControl(Probe& p, const char* word, const char* target) {
  char name[256];
  HWND control;
  int result = WaitForNamedControl(p, word, target, name, control);
  return result == ProbeDone ? ClickMiddle(p, word, control) : result;
}

// pick=CONTROL:LINE: the line is found by its whole text and clicked in its
// middle; a line scrolled out of sight is not reached.
static int PickLine(Probe& p, const char* word, const char* target) {
  char text[512];
  TakeText(target, text, sizeof text);
  char* colon = strchr(text, ':');
  if (!colon) {
    fprintf(stderr, "yltwin: \"%s\" names no line (pick=CONTROL:LINE)\n", word);
    return ProbeUsage;
  }
  *colon = 0;
  const char* line = colon + 1;
  ControlRef ref = ParseControlRef(text);
  HWND list = nullptr;
  int result = WaitForControl(p, word, ref, list);
  if (result != ProbeDone) return result;
  DWORD_PTR index = (DWORD_PTR)LB_ERR;
  RECT r = {};
  bool found = SendMessageTimeoutA(list, LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)line, SMTO_ABORTIFHUNG, 2000,
                                   &index) &&
               (LRESULT)index != LB_ERR;
  DWORD_PTR answer = 0;
  RECT client = {};
  GetClientRect(list, &client);
  if (found)
    found = SendMessageTimeoutA(list, LB_GETITEMRECT, index, (LPARAM)&r, SMTO_ABORTIFHUNG, 2000, &answer) &&
            (LRESULT)answer != LB_ERR && r.top >= 0 && r.bottom <= client.bottom;
  if (!found) {
    fprintf(stderr, "yltwin: \"%s\": no line \"%s\" in sight in the list\n", word, line);
    return ProbeFailed;
  }
  POINT middle = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  return ClickOn(p, word, list, middle);
}

static bool ClassIs(HWND w, const char* name) {
  char c[64];
  return GetClassNameA(w, c, sizeof c) && _stricmp(c, name) == 0;
}

// The messages that read the lines of a list box or of a combo box's list.
struct LineMessages {
  UINT Count, Length, Text;
};
static const LineMessages ListBoxLines = {LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT};
static const LineMessages ComboBoxLines = {CB_GETCOUNT, CB_GETLBTEXTLEN, CB_GETLBTEXT};

// A message sent to the program's control, answered within two seconds;
// fallback when it is not.
static LRESULT Ask(HWND control, UINT message, WPARAM w, LPARAM l, LRESULT fallback) {
  DWORD_PTR answer = 0;
  if (!SendMessageTimeoutA(control, message, w, l, SMTO_ABORTIFHUNG, 2000, &answer)) return fallback;
  return (LRESULT)answer;
}

// Whether line k is the chosen one: a list box tells each line (a box of
// several choices has several), a combo box its one current line.
static bool LineChosen(HWND control, bool combo, int k) {
  if (combo) return Ask(control, CB_GETCURSEL, 0, 0, CB_ERR) == k;
  return Ask(control, LB_GETSEL, k, 0, 0) > 0;
}

// Line k's text in the code page of the program's texts. Asked for in
// UTF-16: across processes under Wine the A form of these two messages
// came back as UTF-16, one character read.
static bool LineText(HWND control, UINT message, int k, char* out, size_t size) {
  static WCHAR wide[4096];
  DWORD_PTR answer = 0;
  wide[0] = 0;
  if (!SendMessageTimeoutW(control, message, k, (LPARAM)wide, SMTO_ABORTIFHUNG, 2000, &answer) ||
      (LRESULT)answer < 0)
    return false;
  wide[sizeof wide / sizeof *wide - 1] = 0;
  int n = WideCharToMultiByte(CP_ACP, 0, wide, -1, out, (int)size, nullptr, nullptr);
  out[n > 0 ? n - 1 : 0] = 0;
  return n > 0;
}

// lines=CONTROL: "lines [CONTROL] N", then "line K [TEXT]" for each of the N
// lines of a list box or combo box, K from 0 (the N of sID=N), the chosen
// one ended by " chosen". A line of 4096 characters or more is printed with
// its length only.
static int PrintLines(Probe& p, const char* word, const char* target) {
  char name[256];
  HWND control;
  int result = WaitForNamedControl(p, word, target, name, control, false);
  if (result != ProbeDone) return result;
  bool combo = ClassIs(control, "ComboBox");
  if (!combo && !ClassIs(control, "ListBox")) {
    char kind[64] = "";
    GetClassNameA(control, kind, sizeof kind);
    fprintf(stderr, "yltwin: \"%s\": %s is no list box or combo box (class %s)\n", word, name, kind);
    return ProbeFailed;
  }
  const LineMessages& m = combo ? ComboBoxLines : ListBoxLines;
  LRESULT count = Ask(control, m.Count, 0, 0, -1);
  if (count < 0) {
    fprintf(stderr, "yltwin: \"%s\": %s does not tell its lines\n", word, name);
    return ProgramEnded(p) ? ProbeWindowGone : ProbeFailed;
  }
  printf("lines [%s] %ld\n", name, (long)count);
  for (int k = 0; k < count; k++) {
    static char line[4 * 4096];
    LRESULT length = Ask(control, m.Length, k, 0, -1);
    const char* chosen = LineChosen(control, combo, k) ? " chosen" : "";
    if (length < 0 || length >= 4096 || !LineText(control, m.Text, k, line, sizeof line)) {
      printf("line %d of %ld characters, not read%s\n", k, (long)length, chosen);
      continue;
    }
    printf("line %d [%s]%s\n", k, line, chosen);
  }
  return ProbeDone;
}

// select=CONTROL: the whole text of a field selected, so that the keys
// typed next replace it. As a user does it: the field is clicked (a combo
// box's edit part, not its list), which gives it the focus and makes its
// window the one keys go to, then its text is selected.
static int SelectText(Probe& p, const char* word, const char* target) {
  char name[256];
  HWND control;
  int result = WaitForNamedControl(p, word, target, name, control);
  if (result != ProbeDone) return result;
  char kind[64] = "";
  GetClassNameA(control, kind, sizeof kind);
  HWND field = control;
  if (_stricmp(kind, "ComboBox") == 0) field = FindWindowExA(control, nullptr, "Edit", nullptr);
  bool typable = field && (_stricmp(kind, "Edit") == 0 || _strnicmp(kind, "RichEdit", 8) == 0 || field != control);
  if (!typable) {
    fprintf(stderr, "yltwin: \"%s\": %s has no text to type into (class %s)\n", word, name, kind);
    return ProbeFailed;
  }
  result = ClickMiddle(p, word, field);
  if (result != ProbeDone) return result;
  // EM_GETSEL answers the two ends in one word below 65536 characters, so a
  // longer text is taken as selected once the field has answered.
  LRESULT length = Ask(field, WM_GETTEXTLENGTH, 0, 0, -1);
  Ask(field, EM_SETSEL, 0, -1, 0);
  LRESULT ends = Ask(field, EM_GETSEL, 0, 0, -2);
  if (length >= 0 && ends != -2 && (length > 0xFFFF || (LOWORD(ends) == 0 && HIWORD(ends) >= length)))
    return ProbeDone;
  fprintf(stderr, "yltwin: \"%s\": the text of %s was not selected (%ld characters, selection %ld)\n", word, name,
          (long)length, (long)ends);
  return ProgramEnded(p) ? ProbeWindowGone : ProbeFailed;
}

// Keys are real input: they wait in the program's queue until it next takes
// its messages, and the messages sent and posted to it are taken first, so a
// click the next word sends would overtake keys still waiting. The system
// gives a thread WM_PAINT only once no sent, posted or input message waits
// for it: after the keys a pixel of the window in front is made invalid, and
// the word ends once that window has been painted again (or is gone).
static int StrikeKeys(Probe& p, const char* word, const INPUT* keys, int count) {
  HWND window = FrontWindow(p);
  SendInput((UINT)count, (INPUT*)keys, sizeof *keys);
  RECT pixel = {0, 0, 1, 1};
  InvalidateRect(window, &pixel, FALSE);
  return WaitFor(p, word, "the program to read the keys", [&] {
    return !IsWindow(window) || !IsWindowVisible(window) || !GetUpdateRect(window, nullptr, FALSE);
  });
}

// Each character as the key that gives it in the keyboard layout, with
// Shift (and Ctrl, Alt) held around it as the layout asks; one stroke a
// character.
static int TypeText(Probe& p, const char* word, const char* text) {
  char chars[512];
  TakeText(text, chars, sizeof chars);
  FrontForInput(p, FrontWindow(p));
  static const WORD Modifiers[3] = {VK_SHIFT, VK_CONTROL, VK_MENU};
  for (const char* c = chars; *c; c++) {
    SHORT key = VkKeyScanA(*c);
    if (key == -1) {
      fprintf(stderr, "yltwin: \"%s\": no key gives '%c'\n", word, *c);
      return ProbeFailed;
    }
    int held = (key >> 8) & 7, n = 0;
    INPUT stroke[8];
    for (int m = 0; m < 3; m++)
      if (held & (1 << m)) stroke[n++] = KeyInput(Modifiers[m], false, false);
    stroke[n++] = KeyInput((WORD)(key & 0xFF), false, false);
    stroke[n++] = KeyInput((WORD)(key & 0xFF), false, true);
    for (int m = 2; m >= 0; m--)
      if (held & (1 << m)) stroke[n++] = KeyInput(Modifiers[m], false, true);
    int result = StrikeKeys(p, word, stroke, n);
    if (result != ProbeDone) return result;
  }
  return ProbeDone;
}

struct ButtonSearch {
  const ControlRef* Ref;
  HWND Found;
  char Names[256];  // the buttons' texts, for the message when none matches
};

static BOOL CALLBACK MatchButton(HWND w, LPARAM p) {
  ButtonSearch* s = (ButtonSearch*)p;
  char name[64], text[128], bare[128];
  if (!GetClassNameA(w, name, sizeof name) || _stricmp(name, "Button") != 0 || !IsWindowVisible(w)) return TRUE;
  ControlText(w, text, sizeof text);
  WithoutAccessMarks(text, bare, sizeof bare);
  size_t n = strlen(s->Names);
  snprintf(s->Names + n, sizeof s->Names - n, " [%s]", bare);
  if (s->Ref->Id >= 0 ? GetDlgCtrlID(w) == s->Ref->Id : _stricmp(bare, s->Ref->Text) == 0) {
    s->Found = w;
    return FALSE;
  }
  return TRUE;
}

static BOOL CALLBACK CollectStatics(HWND w, LPARAM p) {
  char* out = (char*)p;
  char name[64], text[256];
  if (!GetClassNameA(w, name, sizeof name) || _stricmp(name, "Static") != 0) return TRUE;
  ControlText(w, text, sizeof text);
  size_t n = strlen(out);
  if (text[0]) snprintf(out + n, 512 - n, "%s%s", n ? " " : "", text);
  return TRUE;
}

// answer=BUTTON: the dialog that the program shows next (or shows now),
// printed as "answer [caption] [texts] BUTTON"; the button is clicked as
// click= clicks.
static int AnswerDialog(Probe& p, const char* word, const char* button) {
  char text[256];
  TakeText(button, text, sizeof text);
  ControlRef ref = ParseControlRef(text);
  HWND dialog = nullptr;
  int result = WaitFor(p, word, "a dialog or message box", [&] { return (dialog = FindDialog(p)) != nullptr; });
  if (result != ProbeDone) return result;
  Sleep(200);  // let it finish its initialisation
  char caption[256] = "", says[512] = "";
  GetWindowTextA(dialog, caption, sizeof caption);
  EnumChildWindows(dialog, CollectStatics, (LPARAM)says);
  ButtonSearch s = {&ref, nullptr, ""};
  EnumChildWindows(dialog, MatchButton, (LPARAM)&s);
  printf("answer [%s] [%s] %s\n", caption, says, text);
  if (!s.Found) {
    fprintf(stderr, "yltwin: \"%s\": dialog [%s] has no such button; its buttons:%s\n", word, caption, s.Names);
    return ProbeFailed;
  }
  result = ClickMiddle(p, word, s.Found);
  if (result != ProbeDone) return result;
  return WaitFor(p, word, "the dialog to close", [&] { return !IsWindow(dialog); });
}

// caption=TEXT and status=TEXT: "seen caption [...]", "seen status [...]" once
// the text starts with TEXT.
static int WaitForText(Probe& p, const char* word, const char* head, bool status) {
  char want[256], now[512] = "", waitingFor[300];
  TakeText(head, want, sizeof want);
  HWND bar = GetDlgItem(p.Main, StatusBarId);
  snprintf(waitingFor, sizeof waitingFor, "a %s starting with \"%s\"", status ? "status text" : "caption", want);
  int result = WaitFor(p, word, waitingFor, [&] {
    if (status)
      ControlText(bar, now, sizeof now);
    else
      GetWindowTextA(p.Main, now, sizeof now);
    return StartsWith(now, want);
  });
  if (result == ProbeDone)
    printf("seen %s [%s]\n", status ? "status" : "caption", now);
  else if (result == ProbeFailed)
    fprintf(stderr, "yltwin: the %s is [%s]\n", status ? "status text" : "caption", now);
  return result;
}

// The words of the program's other windows, f, g, t, s and c, and q. f finds
// any shown top-level window of the program by its caption: a message box, a
// system dialog or a window the program made (window_new, dialog_new), even
// the main window; the other four act on the items of the window found.
static int DialogWord(Probe& p, const char* word) {
  char op = word[0], text[512];
  const char* rest = word + 1;
  DWORD_PTR answer = 0;
  if (op == 'f') {
    TakeText(rest, text, sizeof text);
    int result =
        WaitFor(p, word, "the window", [&] { return (p.Found = FindTopWindow(p, false, text, nullptr)) != nullptr; });
    printf("dialog [%s] %s\n", text, p.Found ? "found" : "missing");
    if (result == ProbeDone && IsDialogWindow(p.Found)) Sleep(300);  // let it finish its initialisation
    return result;
  }
  if (op == 'q') {
    char now[512] = "";
    int result = WaitFor(p, word, "the caption to change", [&] {
      GetWindowTextA(p.Main, now, sizeof now);
      return strcmp(now, p.StartCaption) != 0;
    });
    printf("final [%s]\n", now);
    return result;
  }
  char* end;
  int id = (int)strtol(rest, &end, 10);
  HWND item = p.Found ? GetDlgItem(p.Found, id) : nullptr;
  if (op == 'g') {
    text[0] = 0;
    if (item) SendMessageTimeoutA(item, WM_GETTEXT, sizeof text, (LPARAM)text, SMTO_ABORTIFHUNG, 5000, &answer);
    printf("item %d [%s]%s\n", id, text, item ? "" : " missing");
  } else if (op == 't' && *end == '=') {
    TakeText(end + 1, text, sizeof text);
    if (item) SendMessageTimeoutA(item, WM_SETTEXT, 0, (LPARAM)text, SMTO_ABORTIFHUNG, 5000, &answer);
  } else if (op == 's' && *end == '=') {
    int line = atoi(end + 1);
    if (item) {
      SendMessageTimeoutA(item, CB_SETCURSEL, line, 0, SMTO_ABORTIFHUNG, 5000, &answer);
      SendMessageTimeoutA(p.Found, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), (LPARAM)item, SMTO_ABORTIFHUNG,
                          5000, &answer);
    }
  } else if (op == 'c') {
    if (!item) {
      fprintf(stderr, "yltwin: \"%s\": no item %d in the window that f found\n", word, id);
      return ProbeFailed;
    }
    // As click=: only an item a user could click.
    int result = WaitFor(p, word, "the item to be shown and enabled",
                         [&] { return IsWindowVisible(item) && IsWindowEnabled(item); });
    return result == ProbeDone ? ClickMiddle(p, word, item) : result;
  } else {
    return -1;
  }
  return ProbeDone;
}

// The keys and the pointer: k, d, u, m, l, r and w; -1 for another word.
// The pointer words wait a moment for the program instead: it reads the
// pointer once a tick anyway.
static int InputWord(Probe& p, const char* word) {
  char op = word[0];
  char* end;
  long a = strtol(word + 1, &end, 10);
  if (op == 'w' && end != word + 1) {
    Sleep((DWORD)a);
    return ProbeDone;
  }
  bool key = (op == 'k' || op == 'd' || op == 'u') && end != word + 1;
  bool pointer = (op == 'm' && *end == ',') || ((op == 'l' || op == 'r') && !word[1]);
  if (!key && !pointer) return -1;
  FrontForInput(p, op == 'm' ? p.Main : FrontWindow(p));
  if (key) {
    bool extended = *end == 'e';
    INPUT events[2];
    int n = 0;
    if (op != 'u') events[n++] = KeyInput((WORD)a, extended, false);
    if (op != 'd') events[n++] = KeyInput((WORD)a, extended, true);
    return StrikeKeys(p, word, events, n);
  }
  if (op == 'm') {
    POINT pt = {a, strtol(end + 1, nullptr, 10)};
    ClientToScreen(p.Main, &pt);
    SetCursorPos(pt.x, pt.y);
  } else {
    SendButton(op == 'l' ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_RIGHTDOWN,
               op == 'l' ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_RIGHTUP);
  }
  Sleep(30);
  return ProbeDone;
}

// press=BUTTON and release=BUTTON: the press alone or the release alone of
// the left or the right button where the pointer is, so that moves (mX,Y)
// between them drag.
static int ButtonWord(Probe& p, const char* word, const char* name, bool down) {
  for (const MouseButton& b : Buttons) {
    if (strcmp(name, b.Name) != 0) continue;
    FrontForInput(p, FrontWindow(p));
    DWORD flag = down ? b.Down : b.Up;
    SendButtonEvents(&flag, 1);
    Sleep(30);
    return ProbeDone;
  }
  fprintf(stderr, "yltwin: \"%s\": no button \"%s\" (left or right)\n", word, name);
  return ProbeUsage;
}

// The window shot= takes: the one the last f found while it is shown, else
// (before any f, or once that window has closed or hidden) the main window.
static HWND ShotWindow(const Probe& p) {
  return p.Found && IsWindow(p.Found) && IsWindowVisible(p.Found) ? p.Found : p.Main;
}

// A shown window with a part still to paint.
static bool Unpainted(HWND w) { return IsWindowVisible(w) && GetUpdateRect(w, nullptr, FALSE); }

static BOOL CALLBACK FindUnpainted(HWND w, LPARAM left) {
  if (!Unpainted(w)) return TRUE;
  *(bool*)left = true;
  return FALSE;
}

// shot= and pixel= read the window once the program has painted it: a
// control just shown, a text just set, is painted only when the program
// next takes its messages, which a status text already shown does not
// tell. The system gives a thread WM_PAINT only once no other message waits
// for it, so a pixel of the window (and of a control over it) is made
// invalid, and the word waits until neither the window nor any shown window
// in it has a part left to paint. Then a moment more, for the painted
// pixels to reach the display the probe reads.
static int WaitPainted(const Probe& p, const char* word, HWND window) {
  RECT pixel = {0, 0, 1, 1};
  RedrawWindow(window, &pixel, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
  int result = WaitFor(p, word, "the window to be painted", [&] {
    bool left = Unpainted(window);
    if (!left) EnumChildWindows(window, FindUnpainted, (LPARAM)&left);
    return !left || !IsWindow(window);
  });
  if (result == ProbeDone) Sleep(100);
  return result;
}

// pixel=X,Y: the line of the pixels mode's X,Y, read from the window shot=
// takes, so that a script driven by keys checks what they drew as it goes.
static int PixelWord(const Probe& p, const char* word) {
  int x, y, end = 0;
  if (sscanf(word + 6, "%d,%d%n", &x, &y, &end) != 2 || word[6 + end]) {
    fprintf(stderr, "yltwin: \"%s\": no client pixel X,Y\n", word);
    return ProbeUsage;
  }
  char what[300];
  snprintf(what, sizeof what, "\"%s\"", word);
  HWND window = ShotWindow(p);
  int result = CheckWindow(p, window, what);
  if (result != ProbeDone) return result;
  BringToFront(window);
  result = WaitPainted(p, word, window);
  if (result != ProbeDone) return result;
  PrintClientPixel(window, x, y);
  return ProbeDone;
}

static int PlayWord(Probe& p, const char* word) {
  if (StartsWith(word, "shot=")) {
    char what[300];
    snprintf(what, sizeof what, "\"%s\"", word);
    HWND window = ShotWindow(p);
    BringToFront(window);
    int result = CheckWindow(p, window, what);
    if (result == ProbeDone) result = WaitPainted(p, word, window);
    return result == ProbeDone ? SaveClient(p, window, word + 5, what) : result;
  }
  if (StartsWith(word, "pixel=")) return PixelWord(p, word);
  if (StartsWith(word, "click=")) return ClickControl(p, word, word + 6);
  if (StartsWith(word, "pick=")) return PickLine(p, word, word + 5);
  if (StartsWith(word, "lines=")) return PrintLines(p, word, word + 6);
  if (StartsWith(word, "select=")) return SelectText(p, word, word + 7);
  if (StartsWith(word, "type=")) return TypeText(p, word, word + 5);
  if (StartsWith(word, "answer=")) return AnswerDialog(p, word, word + 7);
  if (StartsWith(word, "caption=")) return WaitForText(p, word, word + 8, false);
  if (StartsWith(word, "status=")) return WaitForText(p, word, word + 7, true);
  if (StartsWith(word, "press=")) return ButtonWord(p, word, word + 6, true);
  if (StartsWith(word, "release=")) return ButtonWord(p, word, word + 8, false);
  int result = InputWord(p, word);
  if (result < 0) result = DialogWord(p, word);
  if (result < 0) {
    fprintf(stderr, "yltwin: unknown script word \"%s\"\n", word);
    return ProbeUsage;
  }
  return result;
}

static int CountWords(const char* s) {
  int n = 0;
  for (; *s; n++) {
    s += strspn(s, " ");
    if (!*s) break;
    s += strcspn(s, " ");
  }
  return n;
}

// The words one after another until the last or the first that fails. The
// first failure stops the script: after its own message, one line names the
// word, and the words after it do not run.
static int PlayScript(Probe& p, const char* script) {
  GetWindowTextA(p.Main, p.StartCaption, sizeof p.StartCaption);
  const char* s = script;
  int total = CountWords(script);
  for (int n = 1;; n++) {
    while (*s == ' ') s++;
    if (!*s) return ProbeDone;
    char word[1024];
    size_t len = strcspn(s, " ");
    snprintf(word, sizeof word, "%.*s", (int)len, s);
    s += len;
    int result = ProbeDone;
    if (ProgramEnded(p) || !IsWindow(p.Main)) {
      fprintf(stderr, "yltwin: the program's window is gone before \"%s\" (word %d of the script): the program %s\n",
              word, n, ProgramEnded(p) ? "has ended" : "destroyed it");
      result = ProbeWindowGone;
    } else {
      result = PlayWord(p, word);
    }
    if (result != ProbeDone) {
      fprintf(stderr, "yltwin: the script stopped at word %d of %d, \"%s\" (code %d)\n", n, total, word, result);
      return result;
    }
  }
}

// The caption once it starts with "done"; what it is at the timeout otherwise.
static void PrintFinalCaption(HWND window, DWORD timeout) {
  char text[512] = "";
  DWORD start = GetTickCount();
  do {
    GetWindowTextA(window, text, sizeof text);
    if (strncmp(text, "done", 4) == 0) break;
    Sleep(20);
  } while (GetTickCount() - start < timeout);
  printf("final [%s]\n", text);
}

static double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to, LARGE_INTEGER frequency) {
  return (double)(to.QuadPart - from.QuadPart) * 1000.0 / (double)frequency.QuadPart;
}

// Keys at irregular spacing, so that they fall at every phase of the timer.
static void MeasureLatency(HWND window, int count, DWORD timeout) {
  BringToFront(window);
  Sleep(500);
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  double least = 1e30, most = 0, sum = 0;
  int seen = 0;
  for (int i = 1; i <= count; i++) {
    char want[16], text[64];
    snprintf(want, sizeof want, "%d", i);
    LARGE_INTEGER sent, now;
    BringToFront(window);
    QueryPerformanceCounter(&sent);
    SendKey('A', false, false);
    SendKey('A', false, true);
    do {
      GetWindowTextA(window, text, sizeof text);
      QueryPerformanceCounter(&now);
      if (strcmp(text, want) == 0) break;
    } while (Milliseconds(sent, now, frequency) < timeout);
    if (strcmp(text, want) != 0) {
      printf("key %d not seen\n", i);
      break;
    }
    double ms = Milliseconds(sent, now, frequency);
    printf("key %d %.2f ms\n", i, ms);
    least = ms < least ? ms : least;
    most = ms > most ? ms : most;
    sum += ms;
    seen++;
    Sleep(40 + (i * 37) % 53);
  }
  if (seen) printf("latency min %.2f mean %.2f max %.2f ms over %d keys\n", least, sum / seen, most, seen);
}

static HWND WaitForWindow(HANDLE process, DWORD pid, DWORD timeout) {
  DWORD start = GetTickCount();
  while (GetTickCount() - start < timeout) {
    Search s = {pid, nullptr};
    EnumWindows(MatchWindow, (LPARAM)&s);
    if (s.Found) return s.Found;
    if (WaitForSingleObject(process, 20) == WAIT_OBJECT_0) return nullptr;
  }
  return nullptr;
}

// One line per control id, with its place in the window's client area;
// GetDlgItem finds hidden children too.
static void ReportControl(HWND window, int id) {
  HWND c = GetDlgItem(window, id);
  if (!c) {
    printf("control %d none\n", id);
    return;
  }
  char name[64] = {};
  GetClassNameA(c, name, sizeof name);
  // WM_GETFONT is not answered across processes under Wine, so the fonts
  // are not reported.
  RECT r = {};
  GetWindowRect(c, &r);
  MapWindowPoints(nullptr, window, (POINT*)&r, 2);
  printf("control %d class=%s style=%08lx exstyle=%08lx visible=%d at=%ld,%ld size=%ldx%ld\n", id, name,
         (unsigned long)GetWindowLongA(c, GWL_STYLE), (unsigned long)GetWindowLongA(c, GWL_EXSTYLE),
         IsWindowVisible(c) ? 1 : 0, r.left, r.top, r.right - r.left, r.bottom - r.top);
}

static void ReportWindow(HWND window, DWORD start) {
  printf("shown %lu ms\n", GetTickCount() - start);
  char text[512];
  GetWindowTextA(window, text, sizeof text);
  printf("caption [%s]\n", text);
  HWND bar = GetDlgItem(window, StatusBarId);
  text[0] = 0;
  // The bar keeps its text itself; GetWindowTextA across processes would
  // read only the system's copy, which the bar never sets.
  if (bar) SendMessageA(bar, WM_GETTEXT, sizeof text, (LPARAM)text);
  printf("status [%s] %s\n", text, bar && IsWindowVisible(bar) ? "shown" : "hidden");
  // The client area less a shown bar: what the program's graphics get.
  RECT client = {}, barRect = {};
  GetClientRect(window, &client);
  if (bar && IsWindowVisible(bar)) GetWindowRect(bar, &barRect);
  printf("area %ldx%ld\n", client.right - client.left, client.bottom - client.top - (barRect.bottom - barRect.top));
}

// The command line after PROGRAM, as Usage gives it.
struct Arguments {
  char CommandLine[32768];  // the program's: its path and the words of args=, each in double quotes
  const char* Mode;
  const char* Script;  // input and dialogs
  int LatencyKeys;     // latency
  DWORD Timeout;
  int Controls;
  int OptionCount;  // pixels
  char** Options;
};

// The program's command line: its path, then each word of args= ('_' a
// space, "\_" a '_', as in a script); false when out cannot hold it.
static bool BuildCommandLine(const char* program, const char* words, char* out, size_t size) {
  std::string line;
  AppendQuoted(line, program);
  for (const char* s = words + strspn(words, " "); *s; s += strspn(s, " ")) {
    static char word[32768];
    s = TakeText(s, word, sizeof word);
    AppendQuoted(line, word);
  }
  if (line.size() >= size) return false;
  memcpy(out, line.c_str(), line.size() + 1);
  return true;
}

// A whole decimal number, at least least.
static bool ParseCount(const char* s, long least, long& out) {
  char* end;
  long v = strtol(s, &end, 10);
  if (end == s || *end || v < least) return false;
  out = v;
  return true;
}

// Everything is checked before the program starts: an argument out of its
// place (a timeout before the script) is a message and false, not a run
// with a timeout of 0.
static bool ParseArguments(int argc, char** argv, Arguments& a) {
  a.Mode = "watch";
  a.Script = nullptr;
  a.LatencyKeys = 0;
  a.Timeout = 20000;
  a.Controls = 0;
  a.OptionCount = 0;
  a.Options = nullptr;
  int k = 2;
  const char* words = k < argc && StartsWith(argv[k], "args=") ? argv[k++] + 5 : "";
  if (!BuildCommandLine(argv[1], words, a.CommandLine, sizeof a.CommandLine)) {
    fprintf(stderr, "yltwin: the program's command line with args= is longer than %u characters\n",
            (unsigned)sizeof a.CommandLine - 1);
    return false;
  }
  if (k < argc) a.Mode = argv[k++];
  static const char* const Modes[] = {"watch", "close", "ready", "input", "dialogs", "latency", "pixels"};
  bool known = false;
  for (const char* m : Modes) known = known || strcmp(a.Mode, m) == 0;
  if (!known) {
    fprintf(stderr, "yltwin: unknown mode \"%s\"\n", a.Mode);
    return false;
  }
  bool scripted = strcmp(a.Mode, "input") == 0 || strcmp(a.Mode, "dialogs") == 0;
  bool latency = strcmp(a.Mode, "latency") == 0;
  long n = 0;
  if (scripted || latency) {
    if (k == argc) {
      fprintf(stderr, "yltwin: %s takes %s\n", a.Mode, scripted ? "a SCRIPT" : "a number of keys N");
      return false;
    }
    if (scripted) a.Script = argv[k++];
    if (latency && !ParseCount(argv[k++], 1, n)) {
      fprintf(stderr, "yltwin: latency N \"%s\" is no number of keys\n", argv[k - 1]);
      return false;
    }
    a.LatencyKeys = (int)n;
  }
  if (k == argc) return true;
  if (!ParseCount(argv[k++], 1, n)) {
    fprintf(stderr, "yltwin: TIMEOUT-MS \"%s\" is no number of milliseconds\n", argv[k - 1]);
    return false;
  }
  a.Timeout = (DWORD)n;
  if (strcmp(a.Mode, "pixels") == 0) {
    a.OptionCount = argc - k;
    a.Options = argv + k;
    for (int i = 0; i < a.OptionCount; i++) {
      int x, y;
      if (ParsePixelsOption(a.Options[i], x, y) == OptionUnknown) {
        fprintf(stderr, "yltwin: unknown pixels option \"%s\"\n", a.Options[i]);
        return false;
      }
    }
    return true;
  }
  if (k == argc) return true;
  if (!ParseCount(argv[k++], 0, n)) {
    fprintf(stderr, "yltwin: CONTROLS \"%s\" is no number of controls\n", argv[k - 1]);
    return false;
  }
  a.Controls = (int)n;
  if (k == argc) return true;
  fprintf(stderr, "yltwin: \"%s\" follows CONTROLS\n", argv[k]);
  return false;
}

int main(int argc, char** argv) {
  // Unbuffered, so that the report and the messages on the standard error
  // keep their order in a file that holds both.
  setvbuf(stdout, nullptr, _IONBF, 0);
  static Arguments args;
  if (argc < 2 || !ParseArguments(argc, argv, args)) {
    PrintUsage();
    return ProbeUsage;
  }
  bool close = strcmp(args.Mode, "close") == 0;
  bool ready = strcmp(args.Mode, "ready") == 0;
  bool pixels = strcmp(args.Mode, "pixels") == 0;
  const char* script = args.Script;
  int latencyKeys = args.LatencyKeys;
  DWORD timeout = args.Timeout;
  int controls = args.Controls;
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  DWORD start = GetTickCount();
  if (!CreateProcessA(nullptr, args.CommandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
    fprintf(stderr, "yltwin: cannot start %s (error %lu)\n", argv[1], GetLastError());
    return ProbeUsage;
  }
  Probe p = {pi.hProcess, pi.dwProcessId, nullptr, nullptr, nullptr, false, 0, 0, timeout, ""};
  p.Main = WaitForWindow(pi.hProcess, pi.dwProcessId, timeout);
  int result = ProbeDone;
  if (p.Main) {
    ReportWindow(p.Main, start);
    if (script) result = PlayScript(p, script);
    // The main window may show before the program has made its windows and
    // controls: with ready they are reported once its caption says "done".
    if (ready) PrintFinalCaption(p.Main, timeout);
    printf("enabled %d\n", IsWindowEnabled(p.Main) ? 1 : 0);
    for (int id = 1; id <= controls; id++) ReportControl(p.Main, id);
    if (latencyKeys) MeasureLatency(p.Main, latencyKeys, timeout);
    if (pixels) result = ProbePixels(p, args.OptionCount, args.Options);
    if (close || script || latencyKeys || ready || pixels) PostMessageA(p.Main, WM_CLOSE, 0, 0);
  } else {
    printf("no window\n");
    if (script || pixels) {
      fprintf(stderr, "yltwin: %s\n", ProgramEnded(p) ? "the program ended before its window showed"
                                                       : "the program's window did not show in time");
      result = ProbeWindowGone;
    }
  }
  if (WaitForSingleObject(pi.hProcess, timeout) != WAIT_OBJECT_0) {
    printf("still running\n");
    fprintf(stderr, "yltwin: the program did not end within %lu ms; the probe ended it with exit code %u\n",
            (unsigned long)timeout, EndedByProbe);
    TerminateProcess(pi.hProcess, EndedByProbe);
    WaitForSingleObject(pi.hProcess, INFINITE);
    if (result == ProbeDone) result = ProbeFailed;
  }
  DWORD code = 0;
  GetExitCodeProcess(pi.hProcess, &code);
  printf("elapsed %lu ms\n", GetTickCount() - start);
  printf("exit code %lu\n", code);
  fflush(stdout);
  return result;
}
