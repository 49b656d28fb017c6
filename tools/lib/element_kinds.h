// Names for the element tables' kinds and elements in what the host tools
// print: a kind is named by its variables' element, as programs declare it
// (the engine's table of declaration elements, image/kind_declarations.h).
#pragma once
#include <stdint.h>
#include <string>
#include "compiler/element_table.h"

// "command", "commands", or the variable element of the kind: "real",
// "logic", "text", "picture" (icons), "background" (pictures), "map", ...
std::string KindName(int kind);
// `name` of the element, or `#id` for an id the list lacks.
std::string ElementCode(int32_t element);
