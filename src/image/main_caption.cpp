// The main window's caption from the GLOBAL declarations.
#include "image/main_caption.h"
#include "base/value_lists.h"
#include "image/item_links.h"
#include "image/item_reads.h"

Text MainFunctionCaption() {
  for (int32_t i = GlobalItemCount - 1; i >= 0; i--) {
    const ProgramItem& item = GlobalItems[i];
    if (item.DataTable == DataLocal && ItemDataIndex(item) == 0) return Texts.Get(ItemTextIndex(item));
  }
  return Text();
}
