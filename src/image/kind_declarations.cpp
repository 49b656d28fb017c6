// The element that declares each value kind.
#include "image/kind_declarations.h"

const int32_t KindDeclarations[KindMusic + 1] = {
    El::function,    // KindCmd
    El::real,        // KindNum
    El::logic,       // KindBool
    El::text,        // KindText
    El::picture,     // KindIcon
    El::background,  // KindPicture
    El::map,         // KindMap
    El::sprite,      // KindSprite
    El::sound,       // KindSound
    El::music,       // KindMusic
};

ValueKind VariableKindOf(int32_t elementId) {
  for (int32_t k = KindNum; k <= KindMusic; k++)
    if (KindDeclarations[k] == elementId) return (ValueKind)k;
  return KindNone;
}

static const int8_t KindTables[KindMusic + 1] = {
    -1,             // KindCmd
    TableReal,      // KindNum
    TableBool,      // KindBool
    TableText,      // KindText
    TablePicture,   // KindIcon
    TableBackgrnd,  // KindPicture
    TableMap,       // KindMap
    TableSprite,    // KindSprite
    TableSound,     // KindSound
    TableMusic,     // KindMusic
};

int32_t ValueKindTable(ValueKind kind) { return kind <= KindMusic ? KindTables[kind] : -1; }
