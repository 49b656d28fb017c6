// What the compiler will drop or ignore of an assembled program: its function
// bodies walked as the compiler walks them, through the same element rows.
#pragma once
#include <stdint.h>
#include <string>
#include <vector>
#include "image/image_format.h"

// One item as written, with its source line and its place in the tree.
struct CheckedItem {
  ProgramItem Item;
  std::string Ref;  // "@label" for an item written with a reference
  int Line = 0;
  int32_t Parent = -1;  // -1 at the top level
  int32_t End = 0;      // one past the last item of its subtree
};

// The GLOBAL, LOCAL and PROGRAM items, each table in pre-order.
struct CheckedTables {
  std::vector<CheckedItem> Global, Local, Program;
};

// Appends "line N: what" for each operand whose kind the element does not
// take, operand beyond those it takes, named parameter it does not have (or
// that holds no usable value), argument its function does not take, and
// reference that does not resolve.
void CheckProgramDrops(const CheckedTables& tables, std::vector<std::string>& warnings);
