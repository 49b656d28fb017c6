// The engine's one allocator as its callers see it (memory.cpp implements it
// over size-class pools and a private heap; the host tools over the C heap).
// Exhaustion never reaches a caller: a message, then exit 253.
#pragma once
#include <stdint.h>

void* MemAlloc(int32_t n);
void MemFree(void* p);
void* MemRealloc(void* p, int32_t n);
[[noreturn]] void ShowMemoryError();
