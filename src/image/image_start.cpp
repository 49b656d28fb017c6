// Start-up's load of the bound image: the check, whose refusal ends the run,
// then the loader's steps; and the reset by which the tests load one program
// after another. The engine's own: it ends the process and empties the media
// lists of values/.
#include "image/image_loader.h"
#include "base/process.h"
#include "base/value_lists.h"
#include "image/image_check.h"
#include "image/item_links.h"
#include "values/icon.h"
#include "values/map.h"
#include "values/music.h"
#include "values/picture.h"
#include "values/sound.h"
#include "values/sprite.h"

void LoadProgramImage() {
  if (CheckProgramImage(ProgramImage, (uint32_t)ProgramImageSize).Fault != ImageGood)
    ExitRuntime(ExitBadImage);
  LoadCheckedImage();
}

void ResetProgramImage() {
  Numbers.RemoveAll();
  Texts.RemoveAll();
  Logics.RemoveAll();
  ListRecords.RemoveAll();
  Icons.RemoveAll();
  Maps.RemoveAll();
  Pictures.RemoveAll();
  Sprites.RemoveAll();
  Sounds.RemoveAll();
  Musics.RemoveAll();
  GlobalItems = LocalItems = ProgramItems = nullptr;
  GlobalItemLinks = LocalItemLinks = ProgramItemLinks = nullptr;
  GlobalItemCount = LocalItemCount = ProgramItemCount = 0;
}
