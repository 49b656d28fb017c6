// The main window's caption from the GLOBAL declarations.
#include "image/main_caption.h"
#include "base/value_lists.h"
#include "image/item_links.h"
#include "image/item_reads.h"

// The text of the main function's declaration: the last that names LOCAL
// item 0, which the search reads as a definition.
Text MainFunctionCaption() {
  for (int32_t i = GlobalItemCount - 1; i >= 0; i--) {
    const ProgramItem& item = GlobalItems[i];
    if (!ItemDataNames(item, DataLocal, 0)) continue;
    TellItemRead(item, ReadData, TableLocal);
    return Texts.Get(ItemTextIndex(item));
  }
  return Text();
}
