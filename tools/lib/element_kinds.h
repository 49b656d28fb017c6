// Names for the element tables' kinds and elements in what the host tools
// print: a kind is named by its variables' element, as programs declare it.
#pragma once
#include <stdint.h>
#include <string>
#include "compiler/element_table.h"

// The element that declares variables of the kind (El::real for KindNum),
// found as the command row that assigns a value of the kind to a variable of
// the kind; -1 for a kind without variables.
int32_t VariableElementOf(int kind);
// "command", "commands", or the variable element of the kind: "real",
// "logic", "text", "picture" (icons), "background" (pictures), "map", ...
std::string KindName(int kind);
// The kind whose variables element declares (El::real gives KindNum), from
// the same rows; KindNone for an element that declares no variable.
int VariableKindOf(int32_t element);
// `name` of the element, or `#id` for an id the list lacks.
std::string ElementCode(int32_t element);
