// The element that declares each value kind.
#include "image/kind_declarations.h"

const int32_t KindDeclarations[KindMusic + 1] = {
    El::function, El::real, El::logic, El::text,   El::picture,
    El::background, El::map, El::sprite, El::sound, El::music,
};

ValueKind VariableKindOf(int32_t elementId) {
  for (int32_t k = KindNum; k <= KindMusic; k++)
    if (KindDeclarations[k] == elementId) return (ValueKind)k;
  return KindNone;
}
