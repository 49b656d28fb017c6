// The start-up sequence from the system's facts to the main run, and the
// constructors of the global objects it runs in order.
#pragma once
#include <stdint.h>
#include "base/process.h"

typedef void (*Initializer)();
// RunInitializers skips a null entry.
extern Initializer Initializers[];
extern Initializer* InitializersEnd;

[[noreturn]] void RuntimeMain();
void RunInitializers(Initializer* first, Initializer* last);

// Pieces of the sequence, separate so tests can run them with given facts.
void ApplySystemCodePage(uint32_t codePage);
int32_t TimerPeriodFor(int32_t windowsVersion);
void SetFloatingPointControl();
// The screen's and the largest client area's sizes, and the centre of the
// latter, from the system.
void ReadScreenMetrics();
