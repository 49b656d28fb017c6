// Kind and element names from the element list and the command rows.
#include "lib/element_kinds.h"

// The command row that assigns a value of its kind to a variable of that kind.
static bool DeclaresVariables(const ElementRow& r) {
  return r.Form == FormAssign && r.Store == r.Operand;
}

int32_t VariableElementOf(int kind) {
  const ElementTable& cmd = *ElementTables[KindCmd];
  for (int32_t i = 0; i < cmd.Count; i++)
    if (DeclaresVariables(cmd.Rows[i]) && cmd.Rows[i].Store == kind) return cmd.Rows[i].Id;
  return -1;
}

int VariableKindOf(int32_t element) {
  const ElementTable& cmd = *ElementTables[KindCmd];
  for (int32_t i = 0; i < cmd.Count; i++)
    if (DeclaresVariables(cmd.Rows[i]) && cmd.Rows[i].Id == element) return cmd.Rows[i].Store;
  return KindNone;
}

std::string KindName(int kind) {
  if (kind == KindCmd) return "command";
  if (kind == KindCommands) return "commands";
  int32_t element = VariableElementOf(kind);
  return element < 0 ? "?" : ElementNameOfId(element);
}

std::string ElementCode(int32_t element) {
  const char* name = ElementNameOfId(element);
  return "`" + (name ? std::string(name) : "#" + std::to_string(element)) + "`";
}
