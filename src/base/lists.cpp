// Growth of the list shape and the default items of the plain lists.
#include "base/lists.h"

const ListRecord DefaultListRecord = {0, 1, 0, 0};
const uint8_t DefaultLogic = 0;
const double DefaultReal = 0.0;

void ListBase::Grow(int32_t start, int32_t itemSize) {
  int64_t doubled = (int64_t)Capacity * 2;
  Reserve(Capacity == 0 ? start : doubled > INT32_MAX ? INT32_MAX : (int32_t)doubled, itemSize);
}

// Bytes in 64 bits: a list larger than one allocation can give ends the run
// as exhausted memory does, never with a size that wrapped.
void ListBase::Reserve(int32_t capacity, int32_t itemSize) {
  int64_t bytes = (int64_t)capacity * itemSize;
  if (capacity < 0 || bytes > INT32_MAX) ShowMemoryError();
  Items = MemRealloc(Items, (int32_t)bytes);
  Capacity = capacity;
}
