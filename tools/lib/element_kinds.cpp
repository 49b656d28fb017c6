// Kind and element names from the element list and the kinds' declarations.
#include "lib/element_kinds.h"

std::string KindName(int kind) {
  if (kind == KindCmd) return "command";
  if (kind == KindCommands) return "commands";
  if (kind < KindNum || kind > KindMusic) return "?";
  return ElementNameOfId(KindDeclarations[kind]);
}

std::string ElementCode(int32_t element) {
  const char* name = ElementNameOfId(element);
  return "`" + (name ? std::string(name) : "#" + std::to_string(element)) + "`";
}
