// The host tools link the engine's element rows (src/compiler/element_rows_*.cpp)
// to read them, but not the interpreter: every execution function of
// exec_functions.def is a stub here. Each stub holds its own name, so no two
// are folded into one address and the rows' functions stay distinguishable.
#include "code/exec_functions.h"

// Written by the stub that ran last; not static, so the stores stay.
const char* LastStubRun;

#define STUB_Cmd(name) void name() { LastStubRun = #name; }
#define STUB_Num(name) double name() { LastStubRun = #name; return 0; }
#define STUB_Bool(name) uint8_t name() { LastStubRun = #name; return 0; }
#define STUB_Text(name) void name(Text&) { LastStubRun = #name; }
#define STUB_Icon(name) void name(Icon&) { LastStubRun = #name; }
#define STUB_Picture(name) void name(Picture&) { LastStubRun = #name; }
#define STUB_Map(name) void name(Map&) { LastStubRun = #name; }
#define STUB_Sprite(name) void name(Sprite&) { LastStubRun = #name; }
#define STUB_Sound(name) void name(Sound&) { LastStubRun = #name; }
#define STUB_Music(name) void name(Music&) { LastStubRun = #name; }
#define EXEC_FUNCTION(name, kind) STUB_##kind(name)
#include "code/exec_functions.def"
#undef EXEC_FUNCTION
