// The engine's allocator for the host tools, over the C heap: the host has
// none of the pools of memory.cpp. Exhaustion ends the tool with 253, as it
// ends the engine.
#include <stdio.h>
#include <stdlib.h>
#include "base/allocator.h"

void* MemAlloc(int32_t n) {
  void* p = malloc(n > 0 ? (size_t)n : 1);
  if (!p) ShowMemoryError();
  return p;
}

void MemFree(void* p) { free(p); }

// As the engine's: a size of 0 or less frees the block and gives null.
void* MemRealloc(void* p, int32_t n) {
  if (n <= 0) {
    free(p);
    return nullptr;
  }
  void* q = realloc(p, (size_t)n);
  if (!q) ShowMemoryError();
  return q;
}

void ShowMemoryError() {
  fprintf(stderr, "out of memory\n");
  exit(253);
}
