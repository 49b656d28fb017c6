// The texts that come from or go to the system: the code-page conversions of
// the current language, the user locale's order and case, window texts and
// paths. The host tools link text.cpp without them.
#include "base/text.h"
#include <string.h>
#include <wchar.h>
#include "base/language.h"

static int32_t WideLength(const wchar_t* w, int32_t n) {
  if (!w) return 0;
  return n < 0 ? static_cast<int32_t>(wcslen(w)) : n;
}

// Converts n UTF-16 units into the characters of d from position at on; d is
// private and already holds at + n characters. The length becomes what the
// conversion really wrote, so no unset byte stays inside the text; a code page
// that needs more than one byte per unit gets the size it asks for.
static TextData* ConvertWide(TextData* d, int32_t at, const wchar_t* w, int32_t n) {
  if (n == 0) return d;
  char* out = reinterpret_cast<char*>(d->Chars) + at;
  int32_t r = WideCharToMultiByte(LanguageCodePage, 0, w, n, out, n, nullptr, nullptr);
  if (r == 0) {
    int32_t need = WideCharToMultiByte(LanguageCodePage, 0, w, n, nullptr, 0, nullptr, nullptr);
    if (need > n) {
      d = ResizeTextRecord(d, at + need);
      out = reinterpret_cast<char*>(d->Chars) + at;
      r = WideCharToMultiByte(LanguageCodePage, 0, w, n, out, need, nullptr, nullptr);
    }
  }
  return r == d->Length - at ? d : ResizeTextRecord(d, at + r);
}

void Text::InitNew(const wchar_t* w, int32_t n) {
  n = WideLength(w, n);
  Data = ConvertWide(NewTextRecord(n), 0, w, n);
}

void Text::AppendWide(const wchar_t* w, int32_t n) {
  n = WideLength(w, n);
  if (n == 0) return;
  int32_t at = Data->Length;
  Extend(n);
  Data = ConvertWide(Data, at, w, n);
}

int32_t Text::WriteWide(wchar_t* buffer) const {
  if (Data->Length == 0) return 0;
  return MultiByteToWideChar(LanguageCodePage, 0, Chars(), Data->Length, buffer,
                             Data->Length + 1);
}

// A failing comparison (0) counts as less or equal.
bool Text::LessOrEqual(const Text& u) const {
  return CompareStringA(LOCALE_USER_DEFAULT, 0, Chars(), Data->Length, u.Chars(),
                        u.Data->Length) != CSTR_GREATER_THAN;
}

void Text::UpperCase() {
  MakeUnique();
  CharUpperBuffA(reinterpret_cast<char*>(Data->Chars), static_cast<DWORD>(strlen(Chars())));
}

void Text::LowerCase() {
  MakeUnique();
  CharLowerBuffA(reinterpret_cast<char*>(Data->Chars), static_cast<DWORD>(strlen(Chars())));
}

// The system creates the empty file; a failing call gives the empty text.
void Text::SetTempFileName() {
  char path[256];
  char name[512];
  DWORD n = GetTempPathA(255, path);
  if (n == 0 || n >= 255 || GetTempFileNameA(path, "YLT", 0, name) == 0) {
    Empty();
    return;
  }
  AssignChars(name);
}

// The length is what the window gave, which may be less than its estimate.
void Text::LoadWindowText(HWND window) {
  int32_t n = GetWindowTextLengthA(window);
  if (n < 0) n = 0;
  TextData* d = NewTextRecord(n);
  int32_t got = ClampInt(GetWindowTextA(window, reinterpret_cast<char*>(d->Chars), n + 1), 0, n);
  if (got != n) d = ResizeTextRecord(d, got);
  Release();
  Data = d;
}

void Text::LoadDlgItemText(HWND dialog, int id) {
  HWND item = GetDlgItem(dialog, id);
  if (item) {
    LoadWindowText(item);
  } else {
    Empty();
  }
}

void Text::StoreWindowText(HWND window) const { SetWindowTextA(window, Chars()); }

void Text::StoreDlgItemText(HWND dialog, int id) const {
  HWND item = GetDlgItem(dialog, id);
  if (item) SetWindowTextA(item, Chars());
}

// A directory that does not fit the buffer (the system then answers the size
// it needs) gives the empty text.
void Text::LoadCurrentDirectory() {
  char buffer[MAX_PATH];
  DWORD n = GetCurrentDirectoryA(MAX_PATH, buffer);
  AssignBytes(buffer, n < MAX_PATH ? n : 0);
}

void Text::LoadModuleFileName(HMODULE module) {
  char buffer[MAX_PATH];
  DWORD n = GetModuleFileNameA(module, buffer, MAX_PATH);
  AssignBytes(buffer, n <= MAX_PATH ? n : 0);
}
