// The engine's compile of an assembled image under a watcher: the image check
// first (an image the engine refuses is not compiled), then the engine's own
// loading steps on the image's bytes (the media counted, not made) in the
// language an English system starts in, and CompileProgram with the watcher
// that collects reports and step owners.
#include "lib/program_compile.h"
#include <string.h>
#include <type_traits>
#include "base/language.h"
#include "base/value_lists.h"
#include "code/compiled_code.h"
#include "compiler/code_dump.h"
#include "compiler/compile.h"
#include "compiler/compile_refs.h"
#include "image/image_check.h"
#include "image/image_loader.h"
#include "image/image_texts.h"
#include "image/item_links.h"
#include "image/item_reads.h"
#include "image/main_caption.h"
#include "image/media_lists.h"
#include "values/icon_pixels.h"
#include "values/value_handle.h"

namespace {

const int32_t Unowned = -2;

// What the watcher collects during one compile.
struct Collector {
  std::vector<CompileReport>* Reports;
  std::vector<int32_t> Owners;  // per step: the item that emitted it
  bool EntryCompiled;
  std::vector<uint8_t>* Reads;  // the three tables' read bits
  std::vector<uint32_t>* DataAs;  // what their DataIndex was read as
  std::vector<uint32_t>* LentAs;  // what the storage lent in its place was read as
  std::vector<int8_t>* LentTables;  // that storage's table
  std::vector<DefinitionCall>* Calls;
};
Collector* Current;

void Report(const CompileReport& r) { Current->Reports->push_back(r); }
int32_t Mark() { return (int32_t)Current->Reports->size(); }
void Forget(int32_t from, int32_t to) {
  std::vector<CompileReport>& r = *Current->Reports;
  r.erase(r.begin() + from, r.begin() + to);
}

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

void Called(int32_t call, int32_t definition, int32_t step) { Current->Calls->push_back({call, definition, step}); }

const CompileWatcher Watcher = {Report, Mark, Forget, Compiled, RolledBack, Called};

// The entry of item k in v, grown to the table's count.
template <class T>
T& EntryOf(std::vector<T>& v, int32_t count, int32_t k, T empty) {
  if (v.size() < (size_t)count) v.resize(count, empty);
  return v[k];
}

// A read of an item's field, set in the bits of its table and index, with
// what its DataIndex or the storage lent in its place was read as.
void ItemWasRead(const ProgramItem* item, ItemRead read, int8_t as, int8_t lent) {
  const ProgramItem* const starts[3] = {GlobalItems, LocalItems, ProgramItems};
  const int32_t counts[3] = {GlobalItemCount, LocalItemCount, ProgramItemCount};
  for (int t = 0; t < 3; t++) {
    if (!starts[t] || item < starts[t] || item >= starts[t] + counts[t]) continue;
    int32_t k = (int32_t)(item - starts[t]);
    EntryOf<uint8_t>(Current->Reads[t], counts[t], k, 0) |= read;
    if (read == ReadData) EntryOf<uint32_t>(Current->DataAs[t], counts[t], k, 0) |= ReadAsBit(as);
    if (read == ReadLent) {
      EntryOf<uint32_t>(Current->LentAs[t], counts[t], k, 0) |= ReadAsBit(as);
      EntryOf<int8_t>(Current->LentTables[t], counts[t], k, NoTable) = lent;
    }
    return;
  }
}

// The media lists, counted: one entry for each the engine's lists would
// hold, and for each icon the image record it holds (copies included), null
// for a blank icon.
int32_t MediaCounts[ValueKindCount];
std::vector<const uint8_t*> IconRecords;

int32_t CountedMedia(ValueKind kind) { return kind < ValueKindCount ? MediaCounts[kind] : 0; }

int32_t AppendCountedMedia(ValueKind kind, int32_t index, int32_t n) {
  int32_t first = MediaCounts[kind];
  MediaCounts[kind] += n > 1 ? n : 1;
  if (kind == KindIcon) {
    const uint8_t* record = index >= 0 && index < (int32_t)IconRecords.size() ? IconRecords[index] : nullptr;
    IconRecords.resize(MediaCounts[kind], record);
  }
  return first;
}

void CountImageRecord(ValueKind kind, const uint8_t* record) {
  MediaCounts[kind]++;
  if (kind == KindIcon) IconRecords.push_back(record);
}

void CountDefault(ValueKind kind) { AppendCountedMedia(kind, -1, 1); }

// The icon's pixels decoded from its image record as the engine decodes an
// icon; a blank icon's are all 0.
uint32_t CountedIconColor(int32_t icon) {
  if (icon < 0 || icon >= (int32_t)IconRecords.size()) return IconColorOfPixels(nullptr);
  static const uint8_t blank[IconPixelCount] = {};
  if (!IconRecords[icon]) return IconColorOfPixels(blank);
  uint8_t* pixels = DecodeImagePixels(IconRecords[icon], IconPixelCount, IconSide);
  uint32_t color = IconColorOfPixels(pixels);
  MemFree(pixels);
  return color;
}

const MediaListCalls CountedMediaCalls = {CountedMedia, AppendCountedMedia, CountedIconColor, CountImageRecord,
                                          CountDefault};

// One engine global as bytes.
struct GlobalBytes {
  void* At;
  size_t Size;
};

template <class T>
GlobalBytes BytesOf(T& global) {
  static_assert(std::is_trivially_copyable<T>::value, "a global saved and put back as bytes");
  return {&global, sizeof global};
}

// Every engine global that loading and compiling a program set, each named
// once here: the compile saves them, clears them and puts them back, so a
// test that assembles a program between loading and running another keeps
// the one it loaded, in the language it chose. A value list is its ListBase;
// CompiledCodeVersion is left as it is, as it only ever moves on.
std::vector<GlobalBytes> LoadedProgramGlobals() {
  std::vector<GlobalBytes> globals = {
      // The value lists, the item tables and their links.
      BytesOf<ListBase>(Numbers), BytesOf<ListBase>(Texts), BytesOf<ListBase>(Logics),
      BytesOf<ListBase>(ListRecords),
      BytesOf(GlobalItems), BytesOf(GlobalItemCount), BytesOf(GlobalItemLinks),
      BytesOf(LocalItems), BytesOf(LocalItemCount), BytesOf(LocalItemLinks),
      BytesOf(ProgramItems), BytesOf(ProgramItemCount), BytesOf(ProgramItemLinks),
      // The steps and the compiler's state.
      BytesOf(CompiledCode), BytesOf(CompiledCodeCount), BytesOf(CompiledCodeCapacity), BytesOf(EntryCallIndex),
      BytesOf(PendingLocalCounts), BytesOf(CompileFrameFirst), BytesOf(CompileFrameEnd), BytesOf(CompileWatch),
      BytesOf(ItemReadWatch),
      // The media lists' calls, the image and its texts by language.
      BytesOf(MediaSys), BytesOf(ProgramImage), BytesOf(ProgramImageSize), BytesOf(ImageTextsTransformed),
      BytesOf(LanguageTextCursors), BytesOf(NextImageTextIndex), BytesOf(ImageTextCount),
      // The current language's globals.
      BytesOf(CurrentLanguageIndex), BytesOf(DefaultLanguageIndex), BytesOf(LanguageId),
      BytesOf(LanguageCodePage), BytesOf(LanguageCharset), BytesOf(FallbackLanguageIndex),
      BytesOf(DecimalSeparator),
  };
  for (LanguageRow& row : LanguageTable) globals.push_back(BytesOf(row.TextBlock));
  return globals;
}

// The engine's globals saved, then zeroed: empty lists, no items, no steps,
// no image; the compiler as at its start.
std::vector<uint8_t> SaveAndClear() {
  std::vector<uint8_t> saved;
  for (const GlobalBytes& g : LoadedProgramGlobals()) {
    const uint8_t* bytes = static_cast<const uint8_t*>(g.At);
    saved.insert(saved.end(), bytes, bytes + g.Size);
    memset(g.At, 0, g.Size);
  }
  ResetCompiler();
  return saved;
}

// What the compile's load allocated freed, and the saved globals put back.
void FreeAndRestore(const std::vector<uint8_t>& saved) {
  Numbers.RemoveAll();
  Texts.RemoveAll();
  Logics.RemoveAll();
  ListRecords.RemoveAll();
  MemFree(GlobalItemLinks);
  MemFree(LocalItemLinks);
  MemFree(ProgramItemLinks);
  MemFree(CompiledCode);
  const uint8_t* bytes = saved.data();
  for (const GlobalBytes& g : LoadedProgramGlobals()) {
    memcpy(g.At, bytes, g.Size);
    bytes += g.Size;
  }
  IconRecords.clear();
}

// The GLOBAL item whose copies take the global lists' storage past
// maxCopies, or -1, with the copies counted up to it: the engine's own list
// records and copy rule, run on the GLOBAL table before the loader makes a
// copy.
int32_t StoragePastBound(int64_t maxCopies, int64_t& copies) {
  int32_t count = (int32_t)GetImageTableCount(TableGlobal);
  const ProgramItem* items = reinterpret_cast<const ProgramItem*>(GetImageTable(TableGlobal));
  ItemLinks* links = (ItemLinks*)MemAlloc(count * (int32_t)sizeof(ItemLinks));
  BuildItemLinks(items, links, count);
  BuildListRecords(items, links, count, false);
  copies = 0;
  int32_t past = -1;
  for (int32_t k = 0; k < count && past < 0; k++) {
    if (links[k].ListIndex >= 0) copies += ListStorageCopies(items[k].ElementId, ListRecords[links[k].ListIndex]);
    if (copies > maxCopies) past = k;
  }
  ListRecords.RemoveAll();
  MemFree(links);
  return past;
}

// The engine's loading steps on the image, with the media counted, in the
// language start-up chooses on an English system; false, loading nothing,
// when the global lists' storage passes its bound (out.StorageItem).
bool Load(const uint8_t* image, size_t size, WatchedCompile& out, int64_t maxCopies) {
  SetProgramImage(image, (int32_t)size);
  out.StorageItem = StoragePastBound(maxCopies, out.StorageCopies);
  if (out.StorageItem >= 0) return false;
  SelectStartupLanguage(EnglishLanguageId);
  memset(MediaCounts, 0, sizeof MediaCounts);
  IconRecords.clear();
  MediaSys = CountedMediaCalls;
  ItemReadWatch = ItemWasRead;
  LoadCheckedImage();
  return true;
}

// FNV-1a over the bytes of what the load and the compile left in the value
// lists, the list records and the media counts, and of the caption.
uint64_t ValuesDigest(const Text& caption) {
  uint64_t h = 14695981039346656037ull;
  auto bytes = [&h](const void* p, size_t n) {
    for (size_t i = 0; i < n; i++) h = (h ^ static_cast<const uint8_t*>(p)[i]) * 1099511628211ull;
  };
  auto text = [&bytes](const Text& t) {
    int32_t n = t.Length();
    bytes(&n, sizeof n);
    bytes(t.Chars(), (size_t)n);
  };
  for (int32_t i = 0; i < Numbers.Count; i++) {
    double v = Numbers.Get(i);
    bytes(&v, sizeof v);
  }
  for (int32_t i = 0; i < Texts.Count; i++) text(Texts.Get(i));
  for (int32_t i = 0; i < Logics.Count; i++) {
    uint8_t v = Logics.Get(i) ? 1 : 0;
    bytes(&v, 1);
  }
  for (int32_t i = 0; i < ListRecords.Count; i++) {
    const ListRecord& r = ListRecords.Get(i);
    int32_t fields[3] = {r.Size, r.Index, r.Auto};
    bytes(fields, sizeof fields);
  }
  bytes(MediaCounts, sizeof MediaCounts);
  text(caption);
  return h;
}

void Collect(WatchedCompile& out, const std::vector<int32_t>& owners, bool keepSteps) {
  out.StepItems.resize(CompiledCodeCount);
  for (int32_t i = 0; i < CompiledCodeCount; i++) {
    int32_t owner = i < (int32_t)owners.size() && owners[i] != Unowned ? owners[i] : -1;
    out.StepItems[i] = owner;
    if (!keepSteps) continue;
    Text line = DumpStep(i);
    out.Steps.push_back({std::string(line.Chars(), line.Length()), owner, CompiledCode[i].Param1, CompiledCode[i].Param2});
  }
  for (int32_t t = 0; t < ProgramItemCount; t += ProgramItemLinks[t].SubtreeSize) {
    out.Bodies.push_back(t);
    out.BodyStarts.push_back(ProgramItemLinks[t].CodeStart);
  }
  out.EntryCallIndex = EntryCallIndex;
  std::vector<int32_t> ends(ProgramItemCount);
  for (int32_t i = 0; i < ProgramItemCount; i++) ends[i] = i + ProgramItemLinks[i].SubtreeSize;
  out.Conflicts = NoteConflicts(out.Reports, out.StepItems, ends);
}

// What a reference would read of each declaration the compile read no field
// of, and what a reference would read any declaration's DataIndex as, asked
// of the engine's resolves after the compile, without the compile watcher:
// what does not resolve is no report, and the steps are collected.
void ReadUses(WatchedCompile& out) {
  std::vector<uint8_t> uses[3];
  std::vector<uint32_t> dataAs[3], lentAs[3];
  std::vector<int8_t> lentTables[3];
  Current->Reads = uses;
  Current->DataAs = dataAs;
  Current->LentAs = lentAs;
  Current->LentTables = lentTables;
  ReadAsReferenced(RefGlobal);
  ReadAsReferenced(RefLocal);
  Current->Reads = out.Reads;
  Current->DataAs = out.DataAs;
  Current->LentAs = out.LentAs;
  Current->LentTables = out.LentTables;
  for (int t = 0; t < 2; t++) {
    size_t n = out.Reads[t].size();
    uses[t].resize(n, 0);
    dataAs[t].resize(n, 0);
    lentAs[t].resize(n, 0);
    lentTables[t].resize(n, NoTable);
    for (size_t k = 0; k < n; k++) {
      if (out.Reads[t][k] & ReadFields) uses[t][k] = 0;
      // The storage lent is the load's, whichever read asks it.
      if (lentAs[t][k] && out.LentTables[t][k] == NoTable) out.LentTables[t][k] = lentTables[t][k];
    }
    out.UseReads[t].swap(uses[t]);
    out.UseDataAs[t].swap(dataAs[t]);
    out.UseLentAs[t].swap(lentAs[t]);
  }
}

// Per GLOBAL item, the list entry its references use: its own storage.
void CollectGlobalStorage(WatchedCompile& out) {
  out.GlobalStorage.resize(GlobalItemCount);
  for (int32_t k = 0; k < GlobalItemCount; k++)
    out.GlobalStorage[k] = GlobalItemLinks[k].LentTable == NoTable ? GlobalItemLinks[k].Storage : -1;
}

}  // namespace

void ReportedItems(const CompileReport& r, const std::vector<int32_t>& ends, int32_t& first, int32_t& end) {
  int32_t item = -1;
  bool laterChildren = false;
  switch (r.Note) {
    case NoteSwitchedOff:
    case NoteNoRow:
    case NoteNoOperand:
    case NoteOperandDropped:
    case NoteNoOperands:
    case NoteUnresolved:
    case NoteCallUnresolved:
    case NoteNoSelector: item = r.Item; break;
    case NoteExtraChildren: laterChildren = true; item = r.Other; break;
    case NoteOptionalDropped:
    case NoteNotAParam:
    case NoteParamEmpty:
    case NoteParamRepeated:
    case NoteParamDropped:
    case NoteNotAnArgument:
    case NoteArgumentDropped:
    case NoteSelectorNoKind:
    case NoteSelectorIgnored:
    case NoteNotACasePart:
    case NoteCaseValueDropped:
    case NoteValueOutsideBranch:
    case NoteNotALiteralPart: item = r.Other; break;
    case NoteParamDefault:
    case NoteNoMain:
    case NoteCallTarget: break;
  }
  int32_t count = (int32_t)ends.size();
  first = end = 0;
  if (item < 0 || item >= count) return;
  first = item;
  end = laterChildren && r.Item >= 0 && r.Item < count ? ends[r.Item] : ends[item];
  if (end > count) end = count;
}

std::vector<StepConflict> NoteConflicts(const std::vector<CompileReport>& reports,
                                        const std::vector<int32_t>& owners, const std::vector<int32_t>& ends) {
  // owned[i + 1] - owned[j]: the steps that items j..i own.
  std::vector<int32_t> owned(ends.size() + 1, 0);
  for (int32_t item : owners)
    if (item >= 0 && item < (int32_t)ends.size()) owned[item + 1]++;
  for (size_t i = 1; i < owned.size(); i++) owned[i] += owned[i - 1];
  std::vector<StepConflict> conflicts;
  for (size_t k = 0; k < reports.size(); k++) {
    int32_t first, end;
    ReportedItems(reports[k], ends, first, end);
    if (end <= first || owned[end] == owned[first]) continue;
    int32_t step = 0;
    while (owners[step] < first || owners[step] >= end) step++;
    conflicts.push_back({(int32_t)k, owners[step], step});
  }
  return conflicts;
}

void CompileWatched(const uint8_t* image, size_t size, WatchedCompile& out, int64_t maxCopies, bool digestValues,
                    bool keepSteps) {
  out = WatchedCompile();
  out.Verdict = CheckProgramImage(image, (uint32_t)size);
  if (out.Verdict.Fault != ImageGood) return;
  out.Checked = true;
  if (!EmptyText.Data) InitEmptyText();
  std::vector<uint8_t> saved = SaveAndClear();
  Collector collector = {&out.Reports, {}, false, out.Reads, out.DataAs, out.LentAs, out.LentTables, &out.Calls};
  Current = &collector;
  if (Load(image, size, out, maxCopies)) {
    CompileWatch = &Watcher;
    out.Accepted = CompileProgram();
    CompileWatch = nullptr;
    // Start-up reads the caption: its reads count as the engine's.
    Text caption = MainFunctionCaption();
    if (digestValues) out.Values = ValuesDigest(caption);
    Collect(out, collector.Owners, keepSteps);
    out.EntryCompiled = collector.EntryCompiled;
    for (int t = 0; t < 3; t++) {
      size_t n = t == 0 ? GlobalItemCount : t == 1 ? LocalItemCount : ProgramItemCount;
      out.Reads[t].resize(n, 0);
      out.DataAs[t].resize(n, 0);
      out.LentAs[t].resize(n, 0);
      out.LentTables[t].resize(n, NoTable);
    }
    ReadUses(out);
    CollectGlobalStorage(out);
  }
  Current = nullptr;
  FreeAndRestore(saved);
}
