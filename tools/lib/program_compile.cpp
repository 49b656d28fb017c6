// The engine's compile of an assembled program under a watcher: the image
// check first (an image the engine refuses is not compiled), then the value
// lists and item tables the compiler reads, the engine's item links, and
// CompileProgram with the watcher that collects reports and step owners.
#include "lib/program_compile.h"
#include <string.h>
#include "base/current_language.h"
#include "base/value_lists.h"
#include "code/compiled_code.h"
#include "compiler/code_dump.h"
#include "compiler/compile.h"
#include "image/image_check.h"
#include "image/item_links.h"
#include "image/media_lists.h"
#include "values/palette_rule.h"
#include "values/pixel_code.h"

namespace {

const int32_t Unowned = -2;

// What the watcher collects during one compile.
struct Collector {
  std::vector<CompileReport>* Reports;
  std::vector<int32_t> Owners;  // per step: the item that emitted it
  bool EntryCompiled;
};
Collector* Current;

void Report(const CompileReport& r) { Current->Reports->push_back(r); }
int32_t Mark() { return (int32_t)Current->Reports->size(); }
void Forget(int32_t mark) { Current->Reports->resize((size_t)mark); }

// Items inside report before the item around them, so each step goes to the
// innermost item that emitted it.
void Compiled(int32_t item, int32_t start) {
  if (item < 0) Current->EntryCompiled = true;
  std::vector<int32_t>& owners = Current->Owners;
  if ((int32_t)owners.size() < CompiledCodeCount) owners.resize(CompiledCodeCount, Unowned);
  for (int32_t s = start; s < CompiledCodeCount; s++)
    if (owners[s] == Unowned) owners[s] = item;
}

void RolledBack(int32_t start) {
  if ((int32_t)Current->Owners.size() > start) Current->Owners.resize(start);
}

const CompileWatcher Watcher = {Report, Mark, Forget, Compiled, RolledBack};

// The media lists, counted: the entries the engine's loader would make.
int32_t MediaCounts[ValueKindCount];
const ImageTableData* IconTable;  // the icons' records, for their colours
// Per entry of Icons, the image record it holds (copies included); -1 for
// the empty icon.
std::vector<int32_t> IconRecords;

int32_t CountedMedia(ValueKind kind) { return kind < ValueKindCount ? MediaCounts[kind] : 0; }

int32_t AppendCountedMedia(ValueKind kind, int32_t index, int32_t n) {
  int32_t first = MediaCounts[kind];
  MediaCounts[kind] += n > 1 ? n : 1;
  if (kind == KindIcon) {
    int32_t record = index >= 0 && index < (int32_t)IconRecords.size() ? IconRecords[index] : -1;
    IconRecords.resize(MediaCounts[kind], record);
  }
  return first;
}

uint32_t PaletteWord(int32_t index) {
  if (index < FirstGroupColor || index >= PaletteColorCount) return 0;
  PaletteRgb c = PaletteColorAt(index);
  return c.Red | (uint32_t)c.Green << 8 | (uint32_t)c.Blue << 16;
}

// The pixel of the image record an entry of Icons holds; the empty icon is
// transparent.
uint32_t CountedIconColor(int32_t icon) {
  if (icon < 0 || icon >= MediaCounts[KindIcon]) return PaletteWord(WhiteColor);
  int32_t record = IconRecords[icon];
  const std::vector<uint8_t>& b = IconTable->Bytes;
  size_t p = 0;
  for (int32_t k = 0; k < record && p + SizeWordSize <= b.size(); k++) {
    uint32_t size;
    memcpy(&size, &b[p], SizeWordSize);
    p += SizeWordSize + (size_t)size;
  }
  if (record < 0 || p + SizeWordSize > b.size()) return PaletteWord(TransparentColor);
  uint32_t size;
  memcpy(&size, &b[p], SizeWordSize);
  size_t code = p + SizeWordSize;
  uint8_t pixels[32 * 32];
  int32_t available = (int32_t)(b.size() - code < size ? b.size() - code : size);
  DecompressPixels(pixels, sizeof pixels, 32, &b[code], available);
  return PaletteWord(pixels[IconColorPixel]);
}

const MediaListCalls CountedMediaCalls = {CountedMedia, AppendCountedMedia, CountedIconColor};

// What the compile replaces of the engine's state, put back afterwards.
struct EngineState {
  ListBase Lists[4];  // as EngineList numbers them
  const ProgramItem* Items[3];
  int32_t Counts[3];
  ItemLinks* Links[3];
  ExecItem* Code;
  int32_t CodeCount, CodeCapacity, Entry;
  int32_t Pending[PendingLists + 1];
  int32_t FrameFirst, FrameEnd;
  MediaListCalls Media;
  const CompileWatcher* Watch;
};

// Numbers, Texts, Logics and ListRecords.
ListBase& EngineList(int k) {
  ListBase* lists[] = {&Numbers, &Texts, &Logics, &ListRecords};
  return *lists[k];
}

const ProgramItem** ItemGlobals[3] = {&GlobalItems, &LocalItems, &ProgramItems};
int32_t* CountGlobals[3] = {&GlobalItemCount, &LocalItemCount, &ProgramItemCount};
ItemLinks** LinkGlobals[3] = {&GlobalItemLinks, &LocalItemLinks, &ProgramItemLinks};

void SaveAndClear(EngineState& s) {
  for (int k = 0; k < 4; k++) {
    s.Lists[k] = EngineList(k);
    EngineList(k).Init();
  }
  for (int t = 0; t < 3; t++) {
    s.Items[t] = *ItemGlobals[t];
    s.Counts[t] = *CountGlobals[t];
    s.Links[t] = *LinkGlobals[t];
  }
  s.Code = CompiledCode;
  s.CodeCount = CompiledCodeCount;
  s.CodeCapacity = CompiledCodeCapacity;
  s.Entry = EntryCallIndex;
  memcpy(s.Pending, PendingLocalCounts, sizeof s.Pending);
  s.FrameFirst = CompileFrameFirst;
  s.FrameEnd = CompileFrameEnd;
  s.Media = MediaSys;
  s.Watch = CompileWatch;
  CompiledCode = nullptr;
  CompiledCodeCapacity = 0;
  ResetCompiler();
}

void FreeAndRestore(EngineState& s) {
  Numbers.RemoveAll();
  Texts.RemoveAll();
  Logics.RemoveAll();
  ListRecords.RemoveAll();
  for (int k = 0; k < 4; k++) EngineList(k) = s.Lists[k];
  for (int t = 0; t < 3; t++) {
    MemFree(*LinkGlobals[t]);
    *ItemGlobals[t] = s.Items[t];
    *CountGlobals[t] = s.Counts[t];
    *LinkGlobals[t] = s.Links[t];
  }
  MemFree(CompiledCode);
  CompiledCode = s.Code;
  CompiledCodeCount = s.CodeCount;
  CompiledCodeCapacity = s.CodeCapacity;
  EntryCallIndex = s.Entry;
  memcpy(PendingLocalCounts, s.Pending, sizeof s.Pending);
  CompileFrameFirst = s.FrameFirst;
  CompileFrameEnd = s.FrameEnd;
  MediaSys = s.Media;
  CompileWatch = s.Watch;
}

// The version of a text the engine reads when it runs in English: the
// English one, else the first block's that gives one. (The engine goes on in
// the order of its language table rather than the blocks'.)
std::string TextInEnglish(const std::vector<uint32_t>& blocks, const std::vector<std::string>& versions) {
  for (size_t b = 0; b < blocks.size() && b < versions.size(); b++)
    if (blocks[b] == (uint32_t)EnglishLanguageId && !versions[b].empty()) return versions[b];
  for (const std::string& v : versions)
    if (!v.empty()) return v;
  return std::string();
}

// The values and tables the compiler reads, as the loader would give them.
void Load(const ImageWriter& w, const std::vector<uint32_t>& blocks,
          const std::vector<std::vector<std::string>>& texts, std::vector<ProgramItem> (&items)[3]) {
  const ImageTableData& reals = w.Tables[TableReal];
  for (uint32_t k = 0; k < reals.Count; k++) {
    double v;
    memcpy(&v, &reals.Bytes[RealRecordSize * (size_t)k], RealRecordSize);
    Numbers.Append(v);
  }
  for (const std::vector<std::string>& versions : texts) {
    std::string t = TextInEnglish(blocks, versions);
    Texts.Append(Text(t.data(), (int32_t)t.size()));
  }
  const ImageTableData& logics = w.Tables[TableBool];
  for (uint32_t k = 0; k < logics.Count; k++) Logics.Append(logics.Bytes[k] != 0 ? 1 : 0);

  const int mediaTables[] = {TablePicture, TableBackgrnd, TableMap, TableSprite, TableSound, TableMusic};
  const ValueKind mediaKinds[] = {KindIcon, KindPicture, KindMap, KindSprite, KindSound, KindMusic};
  memset(MediaCounts, 0, sizeof MediaCounts);
  for (int m = 0; m < 6; m++) {
    int32_t n = (int32_t)w.Tables[mediaTables[m]].Count;
    MediaCounts[mediaKinds[m]] = n > MediaListMinimum(mediaKinds[m]) ? n : MediaListMinimum(mediaKinds[m]);
  }
  IconTable = &w.Tables[TablePicture];
  IconRecords.assign(MediaCounts[KindIcon], -1);
  for (int32_t k = 0; k < (int32_t)IconTable->Count && k < MediaCounts[KindIcon]; k++) IconRecords[k] = k;
  MediaSys = CountedMediaCalls;

  for (int t = 0; t < 3; t++) {
    const ImageTableData& table = w.Tables[TableGlobal + t];
    items[t].resize(table.Count);
    if (table.Count) memcpy(items[t].data(), table.Bytes.data(), table.Count * sizeof(ProgramItem));
    *ItemGlobals[t] = items[t].data();
    *CountGlobals[t] = (int32_t)table.Count;
    *LinkGlobals[t] = (ItemLinks*)MemAlloc((int32_t)(table.Count * sizeof(ItemLinks)));
  }
  LinkItemTables();
}

void Collect(WatchedCompile& out, const std::vector<int32_t>& owners) {
  for (int32_t i = 0; i < CompiledCodeCount; i++) {
    Text line = DumpStep(i);
    int32_t owner = i < (int32_t)owners.size() && owners[i] != Unowned ? owners[i] : -1;
    out.Steps.push_back({std::string(line.Chars(), line.Length()), owner, CompiledCode[i].Param1, CompiledCode[i].Param2});
  }
  for (int32_t t = 0; t < ProgramItemCount; t += ProgramItemLinks[t].SubtreeSize) {
    out.Bodies.push_back(t);
    out.BodyStarts.push_back(ProgramItemLinks[t].CodeStart);
  }
  out.EntryCallIndex = EntryCallIndex;
}

}  // namespace

void CompileWatched(const ImageWriter& writer, const std::vector<uint32_t>& blocks,
                    const std::vector<std::vector<std::string>>& texts, WatchedCompile& out) {
  out = WatchedCompile();
  std::vector<uint8_t> image = writer.Write();
  if (CheckProgramImage(image.data(), (uint32_t)image.size()).Fault != ImageGood) return;
  out.Checked = true;
  if (!EmptyText.Data) InitEmptyText();
  EngineState saved;
  SaveAndClear(saved);
  std::vector<ProgramItem> items[3];
  Collector collector = {&out.Reports, {}, false};
  Current = &collector;
  Load(writer, blocks, texts, items);
  CompileWatch = &Watcher;
  out.Accepted = CompileProgram();
  CompileWatch = nullptr;
  Collect(out, collector.Owners);
  out.EntryCompiled = collector.EntryCompiled;
  Current = nullptr;
  FreeAndRestore(saved);
}
