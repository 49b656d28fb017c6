// The global list of each kind of variable, addressed by the kind's element id.
#include "image/variable_lists.h"
#include "base/value_lists.h"
#include "image/kind_declarations.h"
#include "image/media_lists.h"

int32_t AppendVariableCopies(int32_t elementId, int32_t index, int32_t n) {
  ValueKind kind = VariableKindOf(elementId);
  switch (kind) {
    case KindNum: return Numbers.AppendCopies(index, n);
    case KindBool: return Logics.AppendCopies(index, n);
    case KindText: return Texts.AppendCopies(index, n);
    case KindNone: return -1;
    default: return AppendMediaCopies(kind, index, n);
  }
}
