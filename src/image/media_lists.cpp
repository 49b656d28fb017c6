// The engine's media value lists behind MediaSys.
#include "image/media_lists.h"
#include "values/icon.h"
#include "values/map.h"
#include "values/music.h"
#include "values/palette.h"
#include "values/picture.h"
#include "values/sound.h"
#include "values/sprite.h"

static int32_t CountOf(ValueKind kind) {
  switch (kind) {
    case KindIcon: return Icons.Count;
    case KindPicture: return Pictures.Count;
    case KindMap: return Maps.Count;
    case KindSprite: return Sprites.Count;
    case KindSound: return Sounds.Count;
    case KindMusic: return Musics.Count;
    default: return 0;
  }
}

static int32_t AppendCopiesOf(ValueKind kind, int32_t index, int32_t n) {
  switch (kind) {
    case KindIcon: return Icons.AppendCopies(index, n);
    case KindPicture: return Pictures.AppendCopies(index, n);
    case KindMap: return Maps.AppendCopies(index, n);
    case KindSprite: return Sprites.AppendCopies(index, n);
    case KindSound: return Sounds.AppendCopies(index, n);
    case KindMusic: return Musics.AppendCopies(index, n);
    default: return -1;
  }
}

// The icon is decompressed in its shared record and stays so.
static uint32_t ColorOfIcon(int32_t icon) {
  int32_t palette = Icons.Inside(icon) ? Icons[icon].Pixels()[IconColorPixel] : WhiteColor;
  return PaletteColors[palette];
}

MediaListCalls MediaSys = {CountOf, AppendCopiesOf, ColorOfIcon};
