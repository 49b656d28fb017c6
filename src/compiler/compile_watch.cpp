// The compiler's reports to a watching tool (compile_watch.h).
#include "compiler/compile_watch.h"
#include "code/compiled_code.h"
#include "compiler/compile_items.h"

const CompileWatcher* CompileWatch;

void WatchNote(CompileNote note, int32_t item, int32_t other, int32_t detail, ValueKind kind) {
  if (Watching()) CompileWatch->Report({note, kind, item, other, detail});
}

void ReportExtraChildren(int32_t item, int32_t taken) {
  int32_t n = 0;
  for (int32_t c = ProgFirstChild(item); c >= 0; c = ProgNextChild(item, c)) {
    // The first `taken` children count even if switched off; the first later child not switched
    // off is reported and the walk stops. For example, taken 1 with children A, B (off), C reports
    // C.
    if (n++ < taken || IsSwitchedOff(ProgItem(c))) continue;
    WatchNote(NoteExtraChildren, item, c, taken);
    return;
  }
}

void DropCode(int32_t start) {
  // The steps are taken back whether or not a tool watches; only the notice needs one.
  RollBackCode(start);
  if (Watching()) CompileWatch->RolledBack(start);
}
