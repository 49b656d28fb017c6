// The start-up sequence from the system's facts to the main run.
#include "startup/runtime.h"
#include "base/language.h"
#include "audio/mixer.h"
#include "base/memory.h"
#include "base/random.h"
#include "base/text.h"
#include "base/value_lists.h"
#include "compiler/compile.h"
#include "window/font_cache.h"
#include "controls/dialogs.h"
#include "controls/program_windows.h"
#include "controls/window_texts.h"
#include "exec/numbers.h"
#include "exec/constants.h"
#include "audio/music_player.h"
#include "graphics/drawing.h"
#include "graphics/sprite_engine.h"
#include "image/image_format.h"
#include "image/image_loader.h"
#include "system/data_files.h"
#include "system/file_aliases.h"
#include "values/palette.h"
#include "values/sprite.h"
#include "values/sound.h"
#include "values/music.h"
#include "run/main_run.h"
#include "window/main_window.h"
#include "run/window_proc.h"
#include "window/window_table.h"

// Constructors of the global objects, run in order at start-up.
Initializer Initializers[] = {
    InitCommandLine, InitModulePath, InitEmptyText,
    InitEmptyIcon, InitEmptyMap, InitEmptyPicture, InitEmptySprite, InitEmptySound, InitEmptyMusic,
    InitNumbers, InitTexts, InitLogics,
    InitIcons, InitMaps, InitPictures, InitSprites, InitSounds, InitMusics,
    InitListRecords,
    InitWindows,
    // The other subsystems' global objects.
    InitNewLineText,
    InitCaptionTexts,
    InitDataFileNames,
    InitAliasTexts,
    InitControlClassNames,
    InitFontTexts,
    InitMusicTempFile,
    InitMixer,
    InitSpriteLists,
    InitDrawingState,
    InitWindowTexts,
    InitInputDialogTexts,
};
Initializer* InitializersEnd = Initializers + sizeof Initializers / sizeof Initializers[0];

void RunInitializers(Initializer* first, Initializer* last) {
  for (Initializer* p = first; p < last; p++)
    if (*p) (*p)();
}

// The system code pages whose script the English row takes over (code page
// and charset), so that an English program's texts show in the system's
// script: Central European (Latin 2), Greek, Turkish and Arabic. Only these
// four: on every other system, Cyrillic (1251) and Baltic (1257) included,
// the row stays Western (1252), as the programs made for the engine expect.
const uint32_t CodePageCentralEuropean = 1250;
const uint32_t CodePageGreek = 1253;
const uint32_t CodePageTurkish = 1254;
const uint32_t CodePageArabic = 1256;

void ApplySystemCodePage(uint32_t codePage) {
  SystemCharset = CharsetOfCodePage(codePage);
  if (codePage == CodePageCentralEuropean || codePage == CodePageGreek || codePage == CodePageTurkish ||
      codePage == CodePageArabic) {
    LanguageTable[EnglishLanguageIndex].CodePage = (int32_t)codePage;
    LanguageTable[EnglishLanguageIndex].Charset = SystemCharset;
  }
}

// The main window's timer period in milliseconds on the 95/98 family and on
// the NT family.
const int32_t TimerPeriod9x = 30;
const int32_t TimerPeriodNt = 60;

int32_t TimerPeriodFor(int32_t windowsVersion) {
  // GetVersion sets the top bit of its word on the 95/98 family, so the word
  // reads negative there; a word of 0 (no answer) counts as that family too.
  bool family9x = windowsVersion <= 0;
  return family9x ? TimerPeriod9x : TimerPeriodNt;
}

// x87 precision control 64-bit mantissa, rounding to nearest; the exception
// masks and the other bits stay.
void SetFloatingPointControl() {
  uint16_t cw;
  __asm__ volatile("fnstcw %0" : "=m"(cw));
  cw = (uint16_t)((cw & ~0x0F00) | 0x0300);
  __asm__ volatile("fldcw %0" : : "m"(cw));
}

static void ReadSystemFacts() {
  WindowsVersion = (int32_t)GetVersion();
  VersionInfo.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
  GetVersionExA(&VersionInfo);
  Instance = GetModuleHandleA(nullptr);
}

static void LookUpOptionalFunctions() {
  bool nt = VersionInfo.dwPlatformId == VER_PLATFORM_WIN32_NT;
  bool late9x =
      VersionInfo.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS && LOWORD(VersionInfo.dwBuildNumber) > 1000;
  if (nt || late9x) {
    HMODULE kernel = LoadLibraryA("KERNEL32.DLL");
    if (kernel) GetDiskFreeSpaceExProc = GetProcAddress(kernel, "GetDiskFreeSpaceExA");
  }
  HMODULE ddraw = LoadLibraryA("DDRAW.DLL");
  if (ddraw) DirectDrawCreateProc = GetProcAddress(ddraw, "DirectDrawCreate");
}

void ReadScreenMetrics() {
  ReadScreenSizes();
  WindowCenterX = MaxClientWidth / 2;
  WindowCenterY = MaxClientHeight / 2;
}

// Whether [offset, offset + size) lies inside the loaded module.
static bool ImageInsideModule(uint32_t offset, uint32_t size) {
  const IMAGE_DOS_HEADER* dos = (const IMAGE_DOS_HEADER*)Instance;
  const IMAGE_NT_HEADERS* nt = (const IMAGE_NT_HEADERS*)((const uint8_t*)Instance + dos->e_lfanew);
  return offset != 0 && (uint64_t)offset + size <= nt->OptionalHeader.SizeOfImage;
}

static void LocateProgramImage() {
  uint32_t offset = ImageLocation.Words[0], size = ImageLocation.Words[1];
  // Unpatched words, or words pointing outside the module, mean no image.
  if (!ImageInsideModule(offset, size)) ExitRuntime(ExitBadImage);
  if (SetProgramImage((const uint8_t*)Instance + offset, (int32_t)size) < 0) ExitRuntime(ExitBadImage);
}

void RuntimeMain() {
  ReadSystemFacts();
  ApplySystemCodePage(GetACP());
  ChooseStartupLanguage();
  LookUpOptionalFunctions();
  ForegroundAtExit = GetForegroundWindow();
  ReadScreenMetrics();
  if (!InitMemory()) ExitRuntime(ExitNoMemory);
  TimerPeriod = TimerPeriodFor(WindowsVersion);
  SeedRandomFromLocalTime();
  SetFloatingPointControl();
  AllocateEmptyImagePixels();
  CreateEmptySpriteData();
  CreateEmptyMapData();
  RunInitializers(Initializers, InitializersEnd);
  ModulePath.LoadModuleFileName(Instance);
  if (!BuildPaletteTables()) ExitRuntime(ExitBadImage);
  BuildFactorialTable();
  BuildDarkerColors();
  CommandLine.AssignChars(GetCommandLineA());
  LocateProgramImage();
  LoadProgramImage();
  if (!CompileProgram()) ExitRuntime(ExitBadImage);
  if (!CreateMainWindow(WindowProc)) ExitRuntime(ExitNoMainWindow);
  if (LanguageId != LANG_ENGLISH) LoadLanguageKeyboardLayout();
  RunCompiledProgram();
  ExitRuntime(ReturnCode);
}

