// The value kinds and the element that declares each: the one table of the
// pairs, read by the item links, the variable lists and the compiler's calls.
#pragma once
#include <stdint.h>
#include "image/element_ids.h"
#include "image/image_format.h"

// The kinds of values and of compiled code; KindCommands is a named parameter
// that holds a command group.
enum ValueKind : uint8_t {
  KindCmd, KindNum, KindBool, KindText, KindIcon, KindPicture, KindMap, KindSprite,
  KindSound, KindMusic, KindCommands, KindNone, ValueKindCount
};

// The element that declares a variable of each kind and names a call's result
// of that kind, in the order of ValueKind; commands have no variables, and a
// call that delivers none is named by function. The language calls an Icon
// "picture" and a Picture "background".
extern const int32_t KindDeclarations[KindMusic + 1];

// The kind of the variable that elementId declares; KindNone for an element
// that declares no variable (function included).
ValueKind VariableKindOf(int32_t elementId);

// The image table whose records the value list of kind is loaded from, in
// the order of ValueKind (TableReal for numbers, ...); -1 for a kind of no
// list (commands, KindNone).
int32_t ValueKindTable(ValueKind kind);
