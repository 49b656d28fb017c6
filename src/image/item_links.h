// The three item tables of the program image, the links built beside each
// (parent, subtree size, storage of declared variables), and the routines that
// build them: tree links, number literals, list records, local slots and the
// storage links of sprite property items.
#pragma once
#include <stdint.h>
#include "base/lists.h"
#include "image/image_format.h"

// One per item, same index, in an array parallel to the table.
struct ItemLinks {
  int32_t Parent;           // -1 for a top-level item
  int32_t SubtreeSize;      // the item and all its descendants, at least 1
  int32_t Storage;          // a variable's entry in its kind's global list (its DataIndex, or one lent)
  int32_t ListIndex;        // its list's record in ListRecords, -1 when none
  int32_t LocalSlot;        // a local's slot from the top of its kind's frame, -1 when none
  int32_t LocalListNumber;  // a local list's number from the top of the list records
  int32_t CodeStart;        // a top-level PROGRAM item's compiled body, set by the compiler
  // The image table of the storage the loader lent the item in place of its
  // own DataIndex (a sprite's, TableSprite, for its property items; a global
  // list's copies, its kind's table, for a member); -1 for its own.
  int8_t LentTable;
};

// The items point into the image; the links are allocated by the loader.
extern const ProgramItem* GlobalItems;
extern int32_t GlobalItemCount;
extern ItemLinks* GlobalItemLinks;
extern const ProgramItem* LocalItems;
extern int32_t LocalItemCount;
extern ItemLinks* LocalItemLinks;
extern const ProgramItem* ProgramItems;
extern int32_t ProgramItemCount;
extern ItemLinks* ProgramItemLinks;

// Whether elementId declares a variable of one of the nine kinds
// (KindDeclarations).
bool IsVariableKind(int32_t elementId);

// Whether a LOCAL item is a variable of the function's frame: the one test
// that both slot numbering and the push group of a call use, so every local
// pushed has a slot and none is read one entry off. A local without an initial
// value (DataIndex -1) is pushed with its kind's default, so it counts too.
inline bool TakesLocalSlot(const ProgramItem& item) {
  return IsVariableKind(item.ElementId);
}

// Parent and SubtreeSize from the flags, Storage the item's DataIndex; the
// other links -1.
// Nothing for count <= 0.
void BuildItemLinks(const ProgramItem* items, ItemLinks* links, int32_t count);

// The parts of a number literal and the characters they spell: the digits,
// '-' (sign), '.' (point) and 'E' (exponent, also written 'e'). The one table
// read both ways, by NumberLiteralChar and NumberLiteralElement.
struct NumberLiteralPart {
  char Char;
  int32_t Element;
};
const NumberLiteralPart NumberLiteralParts[] = {
    {'0', El::digit_0},   {'1', El::digit_1},      {'2', El::digit_2},      {'3', El::digit_3},
    {'4', El::digit_4},   {'5', El::digit_5},      {'6', El::digit_6},      {'7', El::digit_7},
    {'8', El::digit_8},   {'9', El::digit_9},      {'-', El::num_minus},    {'.', El::num_point},
    {'E', El::num_exponent}, {'e', El::num_exponent}};

// The character element spells; 0 for an element that is no part of a literal.
inline char NumberLiteralChar(int32_t element) {
  for (const NumberLiteralPart& p : NumberLiteralParts)
    if (p.Element == element) return p.Char;
  return 0;
}

// The element that spells c; -1 for a character that no part spells.
inline int32_t NumberLiteralElement(char c) {
  for (const NumberLiteralPart& p : NumberLiteralParts)
    if (p.Char == c) return p.Element;
  return -1;
}
// Told of each descendant of a number literal that is no part of it, not
// switched off, and whether parts the literal counts lie inside it.
typedef void (*NotALiteralPart)(const ProgramItem* literal, const ProgramItem* item, bool holdsParts);
// The value of a number literal: its digit, sign, point and exponent
// descendants at any depth in order, switched-off ones aside, else its own
// text.
double GetNumberLiteral(const ProgramItem* item, const ItemLinks* links, NotALiteralPart notPart = nullptr);

// The fresh copies a member of a global list gets in its kind's list: Size
// for a variable of a list of Size >= 2, none otherwise.
int32_t ListStorageCopies(int32_t elementId, const ListRecord& record);
// A ListRecord for each list of the table; makeStorage (GLOBAL) also gives
// each member its ListStorageCopies.
void BuildListRecords(const ProgramItem* items, ItemLinks* links, int32_t count,
                      bool makeStorage);

// LocalSlot and LocalListNumber of every local of the LOCAL table.
void AssignLocalSlots();

// The property items below each sprite declaration take the sprite's own
// storage links.
void SpreadSpriteLinks(const ProgramItem* items, ItemLinks* links, int32_t count);

// Builds the links of the three tables, whose globals already point at their
// items and at room for their links, in the order later steps read them:
// GLOBAL's tree links, list records with the storage of global lists and
// sprite property links; LOCAL's tree links, list records, local slots and
// sprite property links; then PROGRAM's tree links.
void LinkItemTables();
