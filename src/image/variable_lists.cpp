// The global list of each kind of variable, addressed by the kind's element id.
#include "image/variable_lists.h"
#include "base/value_lists.h"
#include "image/kind_declarations.h"
#include "values/icon.h"
#include "values/map.h"
#include "values/music.h"
#include "values/picture.h"
#include "values/sound.h"
#include "values/sprite.h"

int32_t AppendVariableCopies(int32_t elementId, int32_t index, int32_t n) {
  switch (VariableKindOf(elementId)) {
    case KindNum: return Numbers.AppendCopies(index, n);
    case KindBool: return Logics.AppendCopies(index, n);
    case KindText: return Texts.AppendCopies(index, n);
    case KindIcon: return Icons.AppendCopies(index, n);
    case KindPicture: return Pictures.AppendCopies(index, n);
    case KindMap: return Maps.AppendCopies(index, n);
    case KindSprite: return Sprites.AppendCopies(index, n);
    case KindSound: return Sounds.AppendCopies(index, n);
    case KindMusic: return Musics.AppendCopies(index, n);
    default: return -1;
  }
}
