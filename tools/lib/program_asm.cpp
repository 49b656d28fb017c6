// The program assembler: a first pass reads the item sections into items and
// collects the labels, languages and header; a second writes the constants,
// the items and the raw directives, each line read where it is written.
#include "lib/program_asm.h"
#include "lib/compile_warnings.h"
#include "lib/element_kinds.h"
#include "lib/name_hint.h"
#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <algorithm>
#include "lib/program_asm_internal.h"
#include "lib/code_pages.h"
#include "base/current_language.h"
#include "base/language.h"
#include "base/number_text.h"
#include "image/image_check.h"
#include "image/item_links.h"

namespace program_asm {

const int ItemTables[3] = {TableGlobal, TableLocal, TableProgram};
enum RawItemField { RawFlags, RawSetFlags, RawRefTable, RawRefIndex, RawDataTable, RawDataIndex, RawIconIndex,
                    RawTextIndex, RawElement };
const char* const RawItemFields[] = {"flags", "setflags", "reftable", "refindex", "datatable",
                                     "dataindex", "iconindex", "textindex", "element"};

static bool LooksNumeric(std::string_view s) {
  return !s.empty() && (isdigit((unsigned char)s[0]) || ((s[0] == '-' || s[0] == '.') && s.size() > 1));
}

// A directive: the word a line at the top starts with, the pass that reads
// the line and its reader. The line's second word names a constant of the
// table Names (the first pass declares the label); Once: it may stand once
// in a source. A word no row names is refused at its line.
struct Directive {
  const char* Word;
  Pass Reads;
  bool (Assembler::*Read)(LineReader&);
  int Names;
  bool Once;
};

const Directive Directives[] = {
    {"global", PassCollect, &Assembler::ReadItems<0>, -1, false},
    {"local", PassCollect, &Assembler::ReadItems<1>, -1, false},
    {"program", PassCollect, &Assembler::ReadItems<2>, -1, false},
    {"languages", PassCollect, &Assembler::ReadLanguages, -1, false},
    {"header", PassCollect, &Assembler::ApplyHeader, -1, true},
    {"numbers", PassConstants, &Assembler::ReadNumbers, -1, false},
    {"logics", PassConstants, &Assembler::ReadLogics, -1, false},
    {"texts", PassConstants, &Assembler::ReadTexts, -1, false},
    {"key", PassConstants, &Assembler::ReadSourceKey, -1, false},
    // The constant sections; each word is also the element of its variables.
    {"picture", PassConstants, &Assembler::EmitIcon, TablePicture, false},
    {"map", PassConstants, &Assembler::EmitMap, TableMap, false},
    {"background", PassConstants, &Assembler::EmitPicture, TableBackgrnd, false},
    {"sprite", PassConstants, &Assembler::EmitSprite, TableSprite, false},
    {"sound", PassConstants, &Assembler::EmitSound, TableSound, false},
    {"music", PassConstants, &Assembler::EmitMusic, TableMusic, false},
    {"table", PassRaw, &Assembler::ReadTable, -1, false},
    {"bytes", PassRaw, &Assembler::ReadBytes, -1, false},
    {"trailer", PassRaw, &Assembler::ReadTrailer, -1, false},
    {"size", PassRaw, &Assembler::ReadSize, -1, true},
};

static const Directive* DirectiveOf(std::string_view word) {
  for (const Directive& d : Directives)
    if (word == d.Word) return &d;
  return nullptr;
}

// The constant section whose constants table holds.
static const Directive* SectionOf(int table) {
  for (const Directive& d : Directives)
    if (d.Names == table) return &d;
  return nullptr;
}

// What a bare word after `=` reads as before any label: LogicValue (v 1 for
// true, 0 for false) or Number, with its value; null for a label.
static const char LogicValue[] = "a logic value", Number[] = "a number";
static const char* BareValue(std::string_view word, double& v) {
  if (word == "true" || word == "false") return v = word == "true", LogicValue;
  return ParseReal(word, v) ? Number : nullptr;
}

// A label that `= label` would read as a value is refused where it is defined.
bool Assembler::LabelReadsAsLabel(Span name, const char* what) {
  double v;
  const char* value = BareValue(Chars(name), v);
  if (!value) return true;
  LabelEntry e(name, {0, 0});
  std::string label(Chars(name));
  return Fail(LineOf(e), "the label " + label + " reads as " + value + ": `= " + label + "` gives " + value +
                             ", never this " + what + "; start a label with a letter");
}

// ---- Items ----

// Whether the engine reads the number literal whose parts spell `literal`
// (or the text of a `num` without digits) to its end, as it reads one
// (GetNumberLiteral: a lone sign is -1); else the refusal, naming what it
// reads and what it passes over.
static bool ReadToItsEnd(SourceReader& r, int line, std::string_view literal, bool ownText = false) {
  std::string text = literal == "-" ? std::string("-1") : std::string(literal);
  const char* end;
  ::ParseReal(text.c_str(), &end);
  size_t read = (size_t)(end - text.c_str());
  if (read >= text.size()) return true;
  return r.Fail(line, "the engine reads the number " + Quoted(literal) + " only as far as " +
                          Quoted(literal.substr(0, read)) + " and passes over " + Quoted(literal.substr(read)) +
                          (ownText ? ": a number's text is a sign, digits with at most one point or comma and an "
                                  "exponent (E, a sign, digits), or $ and hexadecimal digits, or % and binary digits"
                                : ": a number is a sign, digits with at most one point, and an exponent (E, a sign, "
                                  "digits)"));
}

bool Assembler::AddLiteralDigits(int line, std::string_view literal, int t, int32_t parent) {
  // Each character becomes an item: bounded before any is made.
  std::vector<Item>& items = Items[t];
  if (!ItemsWithin(line, literal.size(), literal.size() > 1 ? "(with a number of " +
                                                                  std::to_string(literal.size()) + " characters)"
                                                            : std::string()))
    return false;
  std::vector<Item> digits(literal.size());
  for (size_t k = 0; k < literal.size(); k++) {
    digits[k].Line = line;
    digits[k].ElementId = NumberLiteralElement(literal[k]);
    if (digits[k].ElementId < 0) return Fail(line, "a number literal holds only digits, '-', '.' and 'E'");
    digits[k].Parent = parent;
  }
  if (!ReadToItsEnd(R, line, literal)) return false;
  // The digits follow their item, the last one made: an item has one number.
  items.insert(items.end(), digits.begin(), digits.end());
  return true;
}

// One item line: its label, head and attributes, and its number's digits.
bool Assembler::ParseItemLine(LineReader& r, int t, int32_t index) {
  if (r.IsRow()) return Fail(r.Number(), "a pixel row is not an item");
  int line = r.Number();
  uint32_t first = (uint32_t)ItemWords.size();
  auto has = [&](ItemField f, uint8_t raw) {
    for (size_t k = first; k < ItemWords.size(); k++)
      if (ItemWords[k].Field == f && ItemWords[k].Raw == raw) return true;
    return false;
  };
  // Each field once: a second would replace the first, which would be lost.
  // `=` and `->` both write the item's data table and index.
  auto field = [&](ItemField f, Word text, const std::string& name, uint8_t raw = 0) {
    if (has(f, raw)) return Fail(line, "`" + name + "` is given twice");
    if ((f == FieldValue && has(FieldTarget, 0)) || (f == FieldTarget && has(FieldValue, 0)))
      return Fail(line, "`=` and `->` both write the item's data table and index: an item takes one of them");
    ItemWords.push_back({f, raw, text});
    return true;
  };
  Word number;  // the item's number, whose digits are its first children
  // The word without its first and last n characters.
  auto inner = [](Word w, uint32_t front, uint32_t back) { return w.Begin += front, w.End -= back, w; };
  auto reference = [&](Word w) {
    if (w.End - w.Begin < 2) return Fail(line, "a lone `@`: a reference is written @LABEL");
    return field(FieldRef, inner(w, 1, 0), "@");
  };
  Word w;
  r.Next(w, nullptr);
  std::string_view head = Chars(w);
  if (w.Kind == WordBare && head.size() > 1 && head.back() == ':') {
    field(FieldName, inner(w, 0, 1), "label:");
    if (!r.Next(w, nullptr)) return R.Ok() && Fail(line, "a label needs an item");
    head = Chars(w);
  }
  if (w.Kind != WordBare) return Fail(line, "an item starts with its element");
  if (head[0] == '@') {
    reference(w);
  } else if (head[0] == '#') {
    int64_t id;
    if (!IntWord(line, "#id", head.substr(1), Word32, id)) return false;
    Items[t][index].ElementId = (int32_t)id;
  } else {
    Items[t][index].ElementId = ElementIdOfName(std::string(head).c_str());
    if (Items[t][index].ElementId < 0 && !StrayLine) Stray = w, StrayLine = line, StrayIsHead = true;
  }
  while (R.Ok() && r.Next(w, nullptr)) {
    std::string_view word = Chars(w);
    size_t eq = w.Kind == WordBare ? word.find('=') : std::string_view::npos;
    if (w.Kind != WordBare) {
      if (has(FieldText, 0)) return Fail(line, "an item has one text of its own");
      field(FieldText, w, "text");
    } else if (word == "=" || word == "->") {
      Word v;
      if (!r.Next(v, nullptr)) return R.Ok() && Fail(line, std::string(word) + " needs a value");
      field(word == "=" ? FieldValue : FieldTarget, v, std::string(word));
    } else if (word[0] == '@') {
      if (has(FieldRef, 0)) return Fail(line, "an item refers to one declaration");
      reference(w);
    } else if (word == "off") {
      Items[t][index].Flags |= 0x10;
    } else if (word == "off80") {
      Items[t][index].Flags |= 0x80;
    } else if (LooksNumeric(word)) {
      if (!AddLiteralDigits(line, word, t, index)) return false;
      if (number.Kind != WordNone)
        return Fail(line, "an item has one number of its own: " + Quoted(Chars(number)) + " and " + Quoted(word));
      number = w;
    } else if (eq != std::string_view::npos && eq > 0) {
      std::string key(word.substr(0, eq));
      Word v = inner(w, (uint32_t)eq + 1, 0);
      if (v.Begin == v.End && !r.Next(v, nullptr)) return R.Ok() && Fail(line, Shown(key) + "= needs a value");
      std::string_view value = Chars(v);
      const char* const* raw = std::find(std::begin(RawItemFields), std::end(RawItemFields), key);
      int64_t n;
      if (key == "icon") {
        field(FieldIcon, v, "icon=");
      } else if (raw != std::end(RawItemFields)) {
        if (!IntWord(line, key + "=", v.Kind == WordBare ? value : std::string_view(), Word32, n)) return false;
        field(FieldRaw, v, key + "=", (uint8_t)(raw - RawItemFields));
      } else {
        NameHint hint(key);
        hint.Offer("icon");
        for (const char* f : RawItemFields) hint.Offer(f);
        return Fail(line, "unknown item attribute " + Shown(key) + "=" + Shown(value) + hint.Text());
      }
    } else if (!StrayLine) {
      // Refused once the labels are known: it may name a variable.
      Stray = w, StrayLine = line, StrayIsHead = false;
    }
  }
  if (!R.Ok()) return false;
  Items[t][index].FirstWord = first;
  Items[t][index].WordCount = (uint8_t)(ItemWords.size() - first);
  return true;
}

const Word* Assembler::FieldOf(const Item& item, ItemField f) const {
  for (uint32_t k = 0; k < item.WordCount; k++)
    if (ItemWords[item.FirstWord + k].Field == f) return &ItemWords[item.FirstWord + k].Text;
  return nullptr;
}

// The items of item table t under one section line, in pre-order: each line
// the child of the nearest line above it that is less indented, as deep as
// the source nests them (the engine's check refuses PROGRAM trees deeper
// than MaxProgramDepth; the others have no limit).
bool Assembler::ParseItems(LineReader& section, int t) {
  std::vector<Item>& items = Items[t];
  auto take = [&](LineReader& r, int32_t parent, int32_t& index) {
    if (!ItemsWithin(r.Number(), 1)) return false;
    index = (int32_t)items.size();
    items.push_back(Item());
    items[index].Line = r.Number();
    items[index].Parent = parent;
    if (!ParseItemLine(r, t, index)) return false;
    for (int32_t k = index + 1; k < (int32_t)items.size(); k++) items[k].End = k + 1;  // its digits
    return true;
  };
  return R.EachNested(section, take, [&](int32_t index) { items[index].End = (int32_t)items.size(); });
}

bool Assembler::ItemsWithin(int line, uint64_t n, const std::string& how) {
  return Within(line, ProgramItems, Items[0].size() + Items[1].size() + Items[2].size() + n, how);
}

// Top and the two tree flags of every item of one table.
void Assembler::LinkTable(int t) {
  std::vector<Item>& items = Items[t];
  for (int32_t k = 0; k < (int32_t)items.size(); k++) {
    Item& item = items[k];
    item.Top = item.Parent < 0 ? k : items[item.Parent].Top;
    int32_t siblingsEnd = item.Parent < 0 ? (int32_t)items.size() : items[item.Parent].End;
    item.Flags |= (item.End > k + 1 ? ItemHasChildren : 0) | (item.End < siblingsEnd ? ItemHasNext : 0);
  }
}

// ---- Labels ----

static std::string_view NameOf(std::string_view s, const LabelEntry& e) {
  return s.substr(e.Name.Begin, e.Name.Length);
}
static std::string_view NameOf(std::string_view s, const LocalLabelEntry& e) { return NameOf(s, e.Entry); }

template <class Entry>
const Entry* Assembler::Named(const std::vector<Entry>& labels, std::string_view name) const {
  std::string_view s = R.Text();
  typename std::vector<Entry>::const_iterator at = std::lower_bound(
      labels.begin(), labels.end(), name, [s](const Entry& e, std::string_view n) { return NameOf(s, e) < n; });
  return at != labels.end() && NameOf(s, *at) == name ? &*at : nullptr;
}

int Assembler::LineOf(const LabelEntry& e) const {
  return 1 + (int)std::count(R.Text().begin(), R.Text().begin() + e.Name.Begin, '\n');
}

// The labels of the items: every one in one name space, except those of the
// locals below a function definition, which belong to that function; two
// functions may both have a local k, but no local shares a name with a
// label of the whole program, nor with another of its own function.
bool Assembler::RegisterItemLabels() {
  for (int t = 0; t < 3; t++)
    for (int32_t k = 0; k < (int32_t)Items[t].size(); k++) {
      const Item& item = Items[t][k];
      const Word* name = FieldOf(item, FieldName);
      if (!name) continue;
      LabelEntry e(SourceReader::SpanOf(*name), {ItemTables[t], k});
      if (!LabelReadsAsLabel(e.Name, "item")) return false;
      if (t == 1 && item.Parent >= 0) LocalLabels.push_back({e, item.Top});
      else Labels.push_back(e);
    }
  return CheckLabels();
}

// The order labels were declared in: the constants' in the order of the
// source, then the items', table by table.
static uint64_t DeclaredOrder(const LabelEntry& e) {
  uint64_t table = (uint64_t)e.Where().Table;
  bool item = table < TablePicture;
  return (uint64_t)item << 40 | (item ? table : 0) << 32 | e.Name.Begin;
}

// Sorts the labels by name and refuses the first one declared twice, as
// declared: the whole program's in their order, then the functions' locals.
bool Assembler::CheckLabels() {
  std::string_view s = R.Text();
  std::sort(Labels.begin(), Labels.end(), [s](const LabelEntry& a, const LabelEntry& b) {
    int names = NameOf(s, a).compare(NameOf(s, b));
    return names != 0 ? names < 0 : DeclaredOrder(a) < DeclaredOrder(b);
  });
  const LabelEntry *twice = nullptr, *before = nullptr;
  for (size_t k = 1; k < Labels.size(); k++)
    if (NameOf(s, Labels[k - 1]) == NameOf(s, Labels[k]) &&
        (!twice || DeclaredOrder(Labels[k]) < DeclaredOrder(*twice)))
      twice = &Labels[k], before = &Labels[k - 1];
  if (!twice) {
    // By name, then function, then the order declared (a LOCAL item's place).
    std::sort(LocalLabels.begin(), LocalLabels.end(), [s](const LocalLabelEntry& a, const LocalLabelEntry& b) {
      int names = NameOf(s, a).compare(NameOf(s, b));
      if (names != 0) return names < 0;
      return a.Scope < b.Scope || (a.Scope == b.Scope && a.Entry.Name.Begin < b.Entry.Name.Begin);
    });
    for (size_t k = 0; k < LocalLabels.size(); k++) {
      const LocalLabelEntry& e = LocalLabels[k];
      bool again = k > 0 && NameOf(s, LocalLabels[k - 1]) == NameOf(s, e) && LocalLabels[k - 1].Scope == e.Scope;
      const LabelEntry* global = Named(Labels, NameOf(s, e));
      if ((again || global) && (!twice || e.Entry.Name.Begin < twice->Name.Begin))
        twice = &e.Entry, before = global ? global : &LocalLabels[k - 1].Entry;
    }
  }
  if (twice)
    return Fail(LineOf(*twice), "label " + Shown(NameOf(s, *twice)) + " is defined twice: here and at line " +
                                    std::to_string(LineOf(*before)));
  return true;
}

// The name of a constant section, the line's second word.
bool Assembler::RegisterMediaLabel(LineReader& r, int table) {
  Word name;
  if (!r.Next(name, "the name") || name.Kind != WordBare || Chars(name).find('=') != std::string_view::npos)
    return R.Ok() && Fail(r.Number(), Shown(r.Head()) + " needs a name");
  Labels.push_back(LabelEntry(SourceReader::SpanOf(name), {table, MediaCount[table]++}));
  return LabelReadsAsLabel(Labels.back().Name, "constant");
}

// A lookup sees the locals of the scopes' functions first, then the labels
// of the whole program, then a local of any function while no other
// function has one of that name.
bool Assembler::Find(std::string_view name, Scopes scopes, Label& l) const {
  const LocalLabelEntry* local = Named(LocalLabels, name);
  const LocalLabelEntry* end = LocalLabels.data() + LocalLabels.size();
  if (local)
    for (int32_t scope : {scopes.First, scopes.Second})
      for (const LocalLabelEntry* e = local; scope >= 0 && e < end && NameOf(R.Text(), *e) == name; e++)
        if (e->Scope == scope) return l = e->Entry.Where(), true;
  if (const LabelEntry* global = Named(Labels, name)) return l = global->Where(), true;
  if (local && (local + 1 == end || NameOf(R.Text(), local[1]) != name)) return l = local->Entry.Where(), true;
  return false;
}

bool Assembler::LookUp(std::string_view name, int line, Label& l, uint32_t wanted, Scopes scopes) {
  if (Find(name, scopes, l)) return true;
  if (Named(LocalLabels, name))
    return Fail(line, "label " + Shown(name) + " is a local of several functions, none of which this item is in");
  return Fail(line, "no label " + Shown(name) + LabelHint(name, wanted, scopes));
}

// The labels offered in the order a lookup sees them: the locals of the
// scopes' functions, the labels of the whole program, the other locals.
std::string Assembler::LabelHint(std::string_view name, uint32_t wanted, Scopes scopes) const {
  NameHint hint(name);
  std::string_view s = R.Text();
  auto offer = [&](const LabelEntry& e) {
    if (wanted >> e.Where().Table & 1) hint.Offer(NameOf(s, e));
  };
  for (int32_t scope : {scopes.First, scopes.Second})
    for (const LocalLabelEntry& e : LocalLabels)
      if (scope >= 0 && e.Scope == scope) offer(e.Entry);
  for (const LabelEntry& e : Labels) offer(e);
  for (const LocalLabelEntry& e : LocalLabels)
    if (e.Scope != scopes.First && e.Scope != scopes.Second) offer(e.Entry);
  return hint.Text();
}

// The variables of the definition a call names, in order: the labels its
// arguments may name.
std::string Assembler::CalleeTakes(int32_t callee, const Item& call) const {
  std::vector<const LocalLabelEntry*> locals;
  for (const LocalLabelEntry& e : LocalLabels)
    if (e.Scope == callee && VariableKindOf(Items[1][e.Entry.Where().Index].ElementId) != KindNone)
      locals.push_back(&e);
  std::sort(locals.begin(), locals.end(), [](const LocalLabelEntry* a, const LocalLabelEntry* b) {
    return a->Entry.Name.Begin < b->Entry.Name.Begin;
  });
  const Word* ref = FieldOf(call, FieldRef);
  std::string takes = ref ? Quoted("@" + std::string(Chars(*ref))) : std::string("the call");
  if (locals.empty()) return takes + " takes no argument: its definition has no variables";
  std::vector<std::string> names;
  for (const LocalLabelEntry* e : locals) names.push_back("@" + std::string(NameOf(R.Text(), *e)));
  return takes + " takes " + ListedNames(names);
}

// The first word of an item line that is no element or no attribute, now
// that the labels are known: where it names a variable, the refusal says to
// write @NAME.
bool Assembler::RefuseStray() {
  if (!StrayLine) return true;
  std::string name(Chars(Stray));
  Label l;
  std::string hint;
  if (Find(name, Scopes(), l) && (l.Table == TableGlobal || l.Table == TableLocal))
    hint = ": to name the variable " + Shown(name) + ", write @" + Shown(name);
  if (StrayIsHead)
    return Fail(StrayLine, "unknown element " + Shown(name) + (hint.empty() ? ElementNameHint(name) : hint));
  return Fail(StrayLine, "expected key=value, found " + Quoted(name) + hint);
}

// Each top-level PROGRAM item runs in the frame of the first definition that
// names it, as the compiler takes it; its items see that function's locals.
void Assembler::FindBodyFrames() {
  BodyFrames.assign(Items[2].size(), -1);
  for (const Item& item : Items[1]) {
    const Word* target = FieldOf(item, FieldTarget);
    if (!target) continue;
    Label l;
    Scopes own;
    own.First = item.Top;
    if (!Find(Chars(*target), own, l) || l.Table != TableProgram) continue;
    if (Items[2][l.Index].Parent < 0 && BodyFrames[l.Index] < 0) BodyFrames[l.Index] = item.Top;
  }
}

// A LOCAL item sees its function's locals; a PROGRAM item those of the
// function its body runs in, and an argument of a call first the callee's.
Scopes Assembler::ScopesOf(int t, const Item& item) const {
  Scopes s;
  if (t == 1) {
    s.First = item.Top;
  } else if (t == 2) {
    if (item.Parent >= 0) s.First = Items[2][item.Parent].Callee;
    s.Second = BodyFrames[item.Top];
  }
  return s;
}

// The definition a GLOBAL function declaration names (-> LABEL), whose
// locals a call's arguments name; -1 for any other declaration.
int32_t Assembler::CalleeOf(const Label& declaration) const {
  if (declaration.Table != TableGlobal) return -1;
  const Word* target = FieldOf(Items[0][declaration.Index], FieldTarget);
  Label l;
  if (!target || !Find(Chars(*target), Scopes(), l) || l.Table != TableLocal) return -1;
  return Items[1][l.Index].Top;
}

bool Assembler::ApplyHeader(LineReader& r) {
  HeaderLine = r.Number();
  std::string magic;
  bool given;
  if (!r.Attr("magic", magic, given)) return false;
  if (given) {
    if (magic.size() != 3) return Fail(r.Number(), "magic= needs three characters");
    memcpy(W.Magic, magic.data(), 3);
  }
  int64_t v;
  if (!IntAttr(r, "version", v, W.Version, Field8)) return false;
  W.Version = (uint8_t)v;
  if (!IntAttr(r, "word4", v, W.Word4, Word32)) return false;
  W.Word4 = (uint32_t)v;
  if (!IntAttr(r, "headersize", v, W.HeaderSize, Count32)) return false;
  W.HeaderSize = (uint32_t)v;
  if (!IntAttr(r, "tablecount", v, W.TableCount, Count32)) return false;
  W.TableCount = (uint32_t)v;
  return true;
}

// The ids of the engine's languages, "2, 5, 6, ...".
static std::string LanguageIds() {
  std::string ids;
  for (const LanguageRow& row : LanguageTable) ids += (ids.empty() ? "" : ", ") + std::to_string(row.LanguageId);
  return ids;
}

// languages 9 5:1250: the TEXT blocks, a language id and its code page each.
// Each language is one the engine's language table has, given once: the
// engine reads the last block of a language and none of a language it
// lacks. The code page is written as given (1252 when not); the engine
// reads it nowhere, and shows a language's texts in its row's code page.
bool Assembler::ReadLanguages(LineReader& r) {
  LanguagesGiven = true;
  for (std::string word; r.NextText(word, "the languages");) {
    size_t colon = word.find(':');
    int64_t id, codePage = 1252;
    std::string idText = word.substr(0, colon), pageText = colon == std::string::npos ? "" : word.substr(colon + 1);
    if (!ParseInt(idText, id) || (colon != std::string::npos && !ParseInt(pageText, codePage)))
      return Fail(r.Number(), "languages are written ID or ID:CODEPAGE");
    if (!InRange(r.Number(), "a language id", id, idText, Word32) ||
        !InRange(r.Number(), "a code page", codePage, pageText, Word32))
      return false;
    int32_t row = FindLanguageRow((int32_t)id);
    if (row < 0) {
      // A full language id (sublanguage above the primary one) names its primary language.
      int32_t primary = FindLanguageRow((int32_t)(id & 0x3FF));
      std::string full = id > 0x3FF && primary >= 0 ? " (" + Shown(idText) + " is a full language id: write its "
                                                         "primary id, " + std::to_string(id & 0x3FF) + ")"
                                                   : std::string();
      return Fail(r.Number(), "no language of the engine has the id " + Shown(idText) + ", so nothing would read its "
                              "texts: the engine's languages are " + LanguageIds() + full);
    }
    for (size_t b = 0; b < TextTable.Languages.size(); b++)
      if (TextTable.Languages[b] == (uint32_t)id)
        return Fail(r.Number(), "language " + Shown(idText) + " is given twice (first at line " +
                                    std::to_string(LanguageLines[b]) + "): the engine reads the texts of its last "
                                    "block only, so the first would never show");
    if (!TextTable.AddLanguage((uint32_t)id, (uint32_t)codePage)) return PastData(r.Number());
    BlockCodings.push_back({FindCodePage((uint32_t)LanguageTable[row].CodePage), (uint32_t)id});
    LanguageLines.push_back(r.Number());
  }
  return R.Ok();
}

// ---- The passes ----

bool Assembler::ReadPass(Pass pass) {
  return R.EachSection([&](LineReader& r) {
    if (r.IsRow()) return Fail(r.Number(), "a pixel row outside a picture"), SourceReader::Failed;
    std::string_view word = r.Head();
    const Directive* d = DirectiveOf(word);
    if (!d) {
      NameHint hint(word);
      for (const Directive& known : Directives) hint.Offer(known.Word);
      return Fail(r.Number(), "unknown section " + Shown(word) + hint.Text()), SourceReader::Failed;
    }
    if (pass == PassCollect && !Collected(r, *d)) return SourceReader::Failed;
    if (d->Reads != pass) return SourceReader::Passed;
    if (pass == PassRaw) RawLines.push_back(r.Number());
    Word name;
    if (d->Names >= 0) r.Next(name, "the name");
    return (this->*d->Read)(r) && R.Ok() ? SourceReader::Read : SourceReader::Failed;
  });
}

// The first pass sees every line at the top: it refuses a directive that
// stands once the second time, and declares the label of a constant.
bool Assembler::Collected(LineReader& r, const Directive& d) {
  int& first = OnceLines[&d - Directives];
  if (d.Once && first)
    return Fail(r.Number(), "`" + std::string(d.Word) + "` stands once in a source, and it stands at line " +
                                std::to_string(first));
  if (!first) first = r.Number();
  return d.Names < 0 || RegisterMediaLabel(r, d.Names);
}

bool Assembler::Collect() {
  OnceLines.assign(std::size(Directives), 0);
  if (!ReadPass(PassCollect)) return false;
  if (!LanguagesGiven) {
    if (!TextTable.AddLanguage(EnglishLanguageId, 1252)) return PastData(1);
    BlockCodings.push_back(
        {FindCodePage((uint32_t)LanguageTable[FindLanguageRow(EnglishLanguageId)].CodePage), EnglishLanguageId});
    LanguageLines.push_back(0);
  }
  for (int t = 0; t < 3; t++) LinkTable(t);
  if (!RegisterItemLabels() || !RefuseStray()) return false;
  FindBodyFrames();
  return true;
}

// ---- Texts and values ----

// A text stored in every block alike, or texts by language ({9:"Hi" 5:"Ahoj"})
// each in the block of its language, the others getting the empty text.
bool Assembler::TextSlotsWithin(int line) {
  uint64_t blocks = TextTable.Languages.size(), slots = (TextTable.Count() + 1) * (blocks ? blocks : 1);
  if (slots <= TextSlots.Most) return true;
  return Within(line, TextSlots, slots,
                "(" + std::to_string(TextTable.Count() + 1) + " texts x " + std::to_string(blocks) + " blocks)");
}

bool Assembler::AddPlainText(const std::string& text, int line, int32_t& index) {
  return TextSlotsWithin(line) && Kept(line, index = TextTable.Add(text));
}

// A string, stored in every block: its characters past ASCII converted to
// each block's code page, a text of ASCII stored once for all.
bool Assembler::AddString(const Word& w, int line, int32_t& index, std::vector<std::string>* versions) {
  std::string_view chars = Chars(w);
  bool ascii = std::all_of(chars.begin(), chars.end(), [](char c) { return (uint8_t)c < 0x80; });
  std::string text;
  if (ascii || BlockCodings.empty()) {
    TextCoding none = {nullptr, 0};
    if (!R.DecodeString(w, text, line, &none) || !AddPlainText(text, line, index)) return false;
    if (versions) versions->push_back(text);
    return true;
  }
  if (!TextSlotsWithin(line) || !Kept(line, index = TextTable.AddNowhere())) return false;
  for (size_t b = 0; b < BlockCodings.size(); b++) {
    if (!R.DecodeString(w, text, line, &BlockCodings[b], b == 0) || !TextTable.Give(index, b, text))
      return R.Ok() ? PastData(line) : false;
    if (versions) versions->push_back(text);
  }
  return true;
}

bool Assembler::AddText(const Word& w, int line, int32_t& index, std::vector<std::string>* versions) {
  if (w.Kind == WordString) return AddString(w, line, index, versions);
  if (!TextSlotsWithin(line)) return false;
  if (w.Kind != WordTexts) return Fail(line, "expected a text, found " + Quoted(Chars(w)));
  if (!Kept(line, index = TextTable.AddNowhere())) return false;
  // Each language's text in the block of that language.
  const std::vector<uint32_t>& languages = TextTable.Languages;
  std::vector<bool> given(languages.size());
  std::string text;
  TextPiece piece;
  for (uint32_t at = w.Begin + 1; R.NextVersion(w, at, piece, line);) {
    size_t b = std::find(languages.begin(), languages.end(), piece.Language) - languages.begin();
    if (b >= languages.size()) {
      std::string ids;
      for (uint32_t id : languages) ids += (ids.empty() ? "" : ", ") + std::to_string(id);
      return Fail(line, "no text block for language " + std::to_string(piece.Language) +
                            ": the source's languages are " + (ids.empty() ? "none (`languages` alone)" : ids));
    }
    if (given[b]) return Fail(line, "language " + std::to_string(piece.Language) + " is given twice in these texts");
    if (!R.DecodeQuoted(piece.Quoted, text, line, &BlockCodings[b])) return false;
    // An empty text is no text in its language: the engine shows another's.
    given[b] = !text.empty();
    if (!TextTable.Give(index, b, text)) return PastData(line);
    if (versions) versions->push_back(text);
  }
  if (!R.Ok()) return false;
  // A language left out shows the text of another language in silence.
  std::string missing;
  for (size_t b = 0; b < languages.size(); b++)
    if (!given[b]) missing += (missing.empty() ? "" : ", ") + std::to_string(languages[b]);
  if (!missing.empty())
    Warnings.Add(line, "the texts " + Quoted(Chars(w)) + " give no text in language " + missing +
                           " of the source's `languages`: in that language the engine shows the text of another "
                           "one; give each a text of its own (an empty one counts as none), or write one text for "
                           "all (\"...\")");
  return true;
}

// A REAL record, counted against its table's bound and the image's data.
bool Assembler::AddReal(int line, double v, int32_t& index) {
  return Within(line, RealNumbers, (uint64_t)W.Tables[TableReal].Count + 1) && Kept(line, index = W.AddReal(v));
}

// A BOOL record, counted against the image's data.
bool Assembler::AddBool(int line, bool v, int32_t& index) { return Kept(line, index = W.AddBool(v)); }

// The initial value of a declaration: a new REAL, BOOL or TEXT record, or a
// constant of a media table named by its label.
bool Assembler::AddValue(const Word& w, int line, int32_t& table, int32_t& index) {
  double v;
  std::string_view text = Chars(w);
  if (w.Kind != WordBare) {
    table = TableText;
    return AddText(w, line, index);
  }
  if (const char* what = BareValue(text, v)) {
    table = what == LogicValue ? TableBool : TableReal;
    return table == TableBool ? AddBool(line, v != 0, index) : AddReal(line, v, index);
  } else {
    Label l;
    uint32_t constants = 0;
    for (int table = TablePicture; table <= TableMusic; table++) constants |= 1u << table;
    if (!LookUp(text, line, l, constants)) return false;
    if (l.Table < TablePicture) return Fail(line, Shown(text) + " is an item, not a constant");
    table = l.Table;
    index = l.Index;
  }
  return true;
}

// The initial value of a variable declared without one: its kind's empty
// value (0, false, the empty text), so that the variable has an entry to hold
// what is assigned to it. The empty values of the media kinds are records of
// the engine's own that the image cannot hold: such a variable has an entry
// only as a member of a global list, and a reference to it anywhere else is
// dropped with a warning that says so.
bool Assembler::AddEmptyValue(ValueKind kind, int line, int32_t& table, int32_t& index) {
  switch (kind) {
    case KindNum: table = TableReal; return AddReal(line, 0, index);
    case KindBool: table = TableBool; return AddBool(line, false, index);
    case KindText: table = TableText; return AddPlainText(std::string(), line, index);
    default: return true;
  }
}

bool Assembler::ImportIndex(int line, int32_t element, int32_t& index) {
  std::map<int32_t, int32_t>::const_iterator it = Imports.find(element);
  if (it != Imports.end()) return index = it->second, true;
  const char* name = ElementNameOfId(element);
  if (!Kept(line, index = W.AddImportName(name ? name : "#" + std::to_string(element)))) return false;
  Imports[element] = index;
  return true;
}

// ---- Writing the items ----

// An item refers to a variable or a function, never to a constant or a
// body: a constant is used through a variable declared with it as its value.
bool Assembler::RefuseReference(const std::string& name, const Label& l, int line) {
  std::string how;
  std::string shown = Shown(name);
  if (const Directive* d = SectionOf(l.Table))
    how = ": " + shown + " is a " + d->Word + " constant, used through a variable declared `= " + shown +
          "` (`v: " + d->Word + " = " + shown + "`, then @v)";
  return Fail(line, "@" + shown + " must name a GLOBAL or LOCAL item" + how);
}

bool Assembler::EmitItem(int t, int32_t index) {
  const Item& item = Items[t][index];
  int line = item.Line;
  int32_t element = item.ElementId, refTable = RefElement, refIndex = 0;
  int32_t dataTable = DataNone, dataIndex = -1, iconIndex = -1, textIndex = -1;
  Scopes scopes = ScopesOf(t, item);
  const Word* ref = FieldOf(item, FieldRef);
  if (ref) {
    std::string name(Chars(*ref));
    Label l;
    if (!Find(name, scopes, l) && t == 2 && item.Parent >= 0 && Items[2][item.Parent].Callee >= 0 && R.Ok())
      return Fail(line, "no label " + Shown(name) + ": the argument of a call names a variable of its callee's "
                        "definition, and " + CalleeTakes(Items[2][item.Parent].Callee, Items[2][item.Parent]) +
                        LabelHint(name, 1u << TableLocal, scopes));
    if (!LookUp(name, line, l, 1u << TableGlobal | 1u << TableLocal, scopes)) return false;
    if (l.Table != TableGlobal && l.Table != TableLocal) return RefuseReference(name, l, line);
    refTable = l.Table == TableGlobal ? RefGlobal : RefLocal;
    refIndex = l.Index;
    Items[t][index].Callee = CalleeOf(l);
    if (element < 0) element = Items[l.Table == TableGlobal ? 0 : 1][l.Index].ElementId;
    if (element < 0) return Fail(line, "@" + Shown(name) + " has no element of its own");
  } else if (!ImportIndex(line, element, refIndex)) {
    return false;
  }
  const Word* text = FieldOf(item, FieldText);
  const Word* value = FieldOf(item, FieldValue);
  bool numberText = element == El::num || element == El::list_size;
  std::vector<std::string> versions;
  if (text && !AddText(*text, line, textIndex, numberText ? &versions : nullptr)) return false;
  if (text && numberText) NumberTexts.push_back({t, index, line, std::move(versions)});
  if (value && !AddValue(*value, line, dataTable, dataIndex)) return false;
  bool declaration = t == 0 || t == 1;
  if (declaration && WithoutValue(item) && !ref && VariableKindOf(element) != KindNone &&
      !AddEmptyValue(VariableKindOf(element), line, dataTable, dataIndex))
    return false;
  if (const Word* target = FieldOf(item, FieldTarget)) {
    Label l;
    if (!LookUp(Chars(*target), line, l, 1u << TableLocal | 1u << TableProgram, scopes)) return false;
    if (l.Table != TableLocal && l.Table != TableProgram) return Fail(line, "-> must name a LOCAL or PROGRAM item");
    dataTable = l.Table == TableLocal ? DataLocal : DataProgram;
    dataIndex = l.Index;
  }
  const Word* icon = FieldOf(item, FieldIcon);
  if (icon && !IconIndexOf(Chars(*icon), line, iconIndex)) return false;
  uint32_t flags = item.Flags;
  // The raw fields last, in the order written.
  for (uint32_t k = 0; k < item.WordCount; k++) {
    const ItemWord& raw = ItemWords[item.FirstWord + k];
    int64_t v64;
    if (raw.Field != FieldRaw || !ParseInt(Chars(raw.Text), v64)) continue;
    int32_t v = (int32_t)v64;
    switch ((RawItemField)raw.Raw) {
      case RawFlags: flags = (uint32_t)v; break;
      case RawSetFlags: flags |= (uint32_t)v; break;
      case RawRefTable: refTable = v; break;
      case RawRefIndex: refIndex = v; break;
      case RawDataTable: dataTable = v; break;
      case RawDataIndex: dataIndex = v; break;
      case RawIconIndex: iconIndex = v; break;
      case RawTextIndex: textIndex = v; break;
      case RawElement: element = v; break;
    }
  }
  return Kept(line, W.AddItem(ItemTables[t], flags, refTable, refIndex, dataTable, dataIndex, iconIndex, textIndex,
                              element));
}

bool Assembler::EmitItems() {
  for (int t = 0; t < 3; t++)
    for (int32_t k = 0; k < (int32_t)Items[t].size(); k++)
      if (!EmitItem(t, k)) return false;
  return true;
}

ProgramItem Assembler::ItemAsWritten(int t, int32_t index) const {
  ProgramItem p;
  memcpy(&p, W.LaidImage().data() + W.Tables[ItemTables[t]].LaidAt + (size_t)index * sizeof p, sizeof p);
  return p;
}

// ---- The constants ----

bool Assembler::ReadNumbers(LineReader& r) {
  Word w;
  int32_t index;
  for (double v; r.Next(w, "the numbers");) {
    if (w.Kind != WordBare || !ParseReal(Chars(w), v)) return Fail(r.Number(), "numbers are written as numbers");
    if (!AddReal(r.Number(), v, index)) return false;
  }
  return R.Ok();
}

bool Assembler::ReadLogics(LineReader& r) {
  Word w;
  int32_t index;
  while (r.Next(w, "the logics")) {
    std::string_view v = Chars(w);
    if (w.Kind != WordBare || (v != "true" && v != "false")) return Fail(r.Number(), "logics are true or false");
    if (!AddBool(r.Number(), v == "true", index)) return false;
  }
  return R.Ok();
}

bool Assembler::ReadTexts(LineReader& r) {
  Word w;
  int32_t index;
  while (r.Next(w, "the texts"))
    if (!AddText(w, r.Number(), index)) return false;
  return R.Ok();
}

// ---- The raw directives ----

bool Assembler::TableOf(LineReader& r, int& table) {
  std::string w;
  if (!r.NextText(w, "the table")) return R.Ok() && Fail(r.Number(), "a table name or index is missing");
  int64_t v;
  if (ParseInt(w, v) && v >= 0 && v < ImageTableCount) return table = (int)v, true;
  std::string name = w;
  for (char& c : name) c = (char)toupper((unsigned char)c);
  for (table = 0; table < ImageTableCount; table++)
    if (name == ImageTableNames[table]) return true;
  return Fail(r.Number(), "no table " + Shown(w));
}

// table NAME [count=] [bytesize=] [name=] [extra0=]..[extra3=]: the
// directory entry's fields.
bool Assembler::ReadTable(LineReader& r) {
  int table;
  int64_t v;
  if (!TableOf(r, table)) return false;
  ImageTableData& t = W.Tables[table];
  if (!IntAttr(r, "count", v, t.Count, Count32)) return false;
  t.Count = (uint32_t)v;
  if (!IntAttr(r, "bytesize", v, -1, Count32)) return false;
  if (v >= 0) t.OverrideByteSize = true, t.ByteSize = (uint32_t)v;
  std::string name;
  bool given;
  if (!r.Attr("name", name, given)) return false;
  if (given) t.Name = name;
  for (int e = 0; e < 4; e++) {
    static const char* const extras[] = {"extra0", "extra1", "extra2", "extra3"};
    if (!IntAttr(r, extras[e], v, t.Extra[e], Word32)) return false;
    t.Extra[e] = (uint32_t)v;
  }
  return true;
}

bool Assembler::ReadBytes(LineReader& r) {
  int table;
  std::vector<uint8_t> bytes;
  if (!TableOf(r, table) || !HexBytes(r, bytes, false)) return false;
  W.Tables[table].Bytes.Append(bytes.data(), bytes.size());
  return true;
}

bool Assembler::ReadTrailer(LineReader& r) {
  std::vector<uint8_t> bytes;
  if (!HexBytes(r, bytes, false)) return false;
  W.Trailer.Append(bytes.data(), bytes.size());
  return true;
}

// size N: the image cut or zero-padded to N bytes.
bool Assembler::ReadSize(LineReader& r) {
  std::string text;
  int64_t v;
  if (!r.NextText(text, "the size") || !ParseInt(text, v))
    return R.Ok() && Fail(r.Number(), "size needs the image size in bytes");
  if (v < 0) return InRange(r.Number(), "size", v, text, Count32);
  // The image is made at that size: its bytes are counted as data.
  if (!Within(r.Number(), ImageSize, (uint64_t)v) || !SpendWritten(r.Number(), (uint64_t)v)) return false;
  W.FinalSize = v;
  return true;
}

// ---- The engine's compile ----

// Item k of table t as the warnings name it: its line, label and fields as
// written, its place in the tree and, for a reference, the declaration.
// callees: per LOCAL item, the label of a GLOBAL declaration naming it.
WrittenItem Assembler::AsWritten(int t, int32_t k, const std::vector<std::string>& callees) const {
  const Item& item = Items[t][k];
  ProgramItem image = ItemAsWritten(t, k);
  WrittenItem w;
  w.Line = item.Line;
  w.ElementId = image.ElementId;
  w.Parent = item.Parent;
  w.End = item.End;
  w.DataTable = image.DataTable;
  w.DataIndex = image.DataIndex;
  w.OffFlags = image.Flags & ItemSwitchedOff;
  w.SwitchedOff = w.OffFlags != 0;
  auto text = [this](const Word* word, const char* before) {
    return word ? before + std::string(Chars(*word)) : std::string();
  };
  w.Label = text(FieldOf(item, FieldName), "");
  w.Fields[WrittenRef] = text(FieldOf(item, FieldRef), "@");
  w.Fields[WrittenData] = FieldOf(item, FieldValue) ? text(FieldOf(item, FieldValue), "= ")
                                                    : text(FieldOf(item, FieldTarget), "-> ");
  w.Fields[WrittenText] = text(FieldOf(item, FieldText), "");
  w.Fields[WrittenIcon] = text(FieldOf(item, FieldIcon), "icon=");
  w.Raw = FieldOf(item, FieldRaw) != nullptr;
  w.DefinesBody = t == 1 && !w.Raw && FieldOf(item, FieldTarget) && image.DataTable == DataProgram;
  int declared = image.RefTable == RefGlobal ? 0 : image.RefTable == RefLocal ? 1 : -1;
  if (!w.Ref().empty() && declared >= 0 && image.RefIndex >= 0 && image.RefIndex < (int32_t)Items[declared].size()) {
    const Item& d = Items[declared][image.RefIndex];
    w.DeclarationLine = d.Line;
    w.DeclarationTable = declared;
    w.Declaration = image.RefIndex;
    w.DeclaredBare = WithoutValue(d);
    if (declared == 1) w.CalledAs = callees[image.RefIndex];
    if (t == 2) w.Callee = item.Callee;
  }
  return w;
}

// Per LOCAL item: the label of the first GLOBAL declaration whose `-> label`
// names it, as a message shows it; empty when none does.
std::vector<std::string> Assembler::Callees() const {
  std::vector<std::string> callees(Items[1].size());
  for (const Item& g : Items[0]) {
    const Word* target = FieldOf(g, FieldTarget);
    const Word* name = FieldOf(g, FieldName);
    Label l;
    if (target && name && Find(Chars(*target), Scopes(), l) && l.Table == TableLocal &&
        l.Index < (int32_t)callees.size() && callees[l.Index].empty())
      callees[l.Index] = Shown(Chars(*name));  // quoted by the warning of each call of the definition
  }
  return callees;
}

// The engine loads and compiles the image as written; what it drops or passes
// over becomes the warnings, with the lines the items were written on.
// Reports that disagree with the steps are an internal error.
bool Assembler::CompileItems() {
  // The compile check loads the image as the engine does, the copies of the
  // global lists' variables included: at most ListCopies, each counted as
  // the 8 bytes of a number among the data the source makes.
  int64_t maxCopies = (int64_t)std::min<uint64_t>(ListCopies.Most, W.Meter.Room() / sizeof(double));
  CompileWatched(W.LaidImage().data(), W.LaidImage().size(), Compiled, maxCopies, KeepCompiledImage, KeepSteps);
  if (KeepCompiledImage) CompiledImage.assign(W.LaidImage().data(), W.LaidImage().data() + W.LaidImage().size());
  int32_t past = Compiled.StorageItem;
  if (past >= 0 && past < (int32_t)Items[0].size()) {
    int line = Items[0][past].Line;
    std::string how = "(this variable's list passes them)";
    return Within(line, ListCopies, (uint64_t)Compiled.StorageCopies, how) &&
           SpendWritten(line, (uint64_t)Compiled.StorageCopies * sizeof(double));
  }
  WrittenProgram& written = AsWrittenItems;
  std::vector<std::string> callees = Callees();
  for (int t = 0; t < 3; t++) {
    written.Tables[t].reserve(Items[t].size());
    for (int32_t k = 0; k < (int32_t)Items[t].size(); k++) written.Tables[t].push_back(AsWritten(t, k, callees));
  }
  written.MainLine = Items[1].empty() ? 1 : Items[1][0].Line;
  std::string conflict = CompileConflict(Compiled, written);
  if (!conflict.empty()) {
    R.Error = conflict;
    return false;
  }
  // What the engine would read as something else than was written; a header
  // that moves the tables makes it load other bytes as the items.
  if (W.HeaderSize == ImageHeaderSize) {
    std::vector<std::pair<int, std::string>> refusals = ReadAsRefusals(Compiled, written);
    if (!refusals.empty()) return Fail(refusals[0].first, refusals[0].second);
  }
  if (!NumberTextsReadWhole()) return false;
  CompileWarnings(Compiled, written, Warnings);
  return true;
}

// The text of a `num` or `list_size` that the engine read as its number (it
// has no digits), each language's version read to its end as the engine
// reads a number; the first that is not is refused at its line.
bool Assembler::NumberTextsReadWhole() {
  for (const NumberText& n : NumberTexts) {
    const std::vector<uint8_t>& reads = Compiled.Reads[n.Table];
    if (n.Item >= (int32_t)reads.size() || !(reads[n.Item] & ReadText)) continue;
    for (const std::string& v : n.Versions)
      if (!ReadToItsEnd(R, n.Line, v, true)) return false;
  }
  return true;
}

std::string Assembler::Listing() const {
  std::string out;
  auto line = [&](int32_t item) {
    return item >= 0 && item < (int32_t)Items[2].size() ? "line " + std::to_string(Items[2][item].Line)
                                                        : std::string("entry");
  };
  auto steps = [&](int32_t first, int32_t end) {
    for (int32_t i = first; i < end && i < (int32_t)Compiled.Steps.size(); i++) {
      char index[16];
      snprintf(index, sizeof index, "%5d  ", (int)i);
      out += index + Compiled.Steps[i].Text + "  ; " + line(Compiled.Steps[i].Item) + "\n";
    }
  };
  if (!Compiled.Checked) return "the engine refuses the image before it compiles it\n";
  // The engine reads each text in its current language, which start-up takes
  // from the system; the compile check starts as on an English system.
  out += ListingLanguageLine;
  int32_t entry = Compiled.EntryCompiled ? Compiled.EntryCallIndex : (int32_t)Compiled.Steps.size();
  for (size_t b = 0; b < Compiled.Bodies.size(); b++) {
    int32_t k = Compiled.Bodies[b];
    const Item& body = Items[2][k];
    const Word* label = FieldOf(body, FieldName);
    std::string name = label ? std::string(Chars(*label)) : std::string();
    int32_t end = b + 1 < Compiled.Bodies.size() ? Compiled.BodyStarts[b + 1] : entry;
    out += "function " + (name.empty() ? ElementCode(ItemAsWritten(2, k).ElementId) : name) + " (" + line(k) + ")\n";
    steps(Compiled.BodyStarts[b], end);
  }
  if (Compiled.EntryCompiled) {
    out += "entry call\n";
    steps(entry, (int32_t)Compiled.Steps.size());
  } else {
    out += "no entry call: the program has no main function to call, and the engine runs " +
           FirstBodyRun(Compiled, AsWrittenItems) + "\n";
  }
  if (!Compiled.Accepted) out += "the engine refuses the image: a call names a body that is no function body\n";
  return out;
}

// The line a refusal of the engine's image check points at: the item where
// a tree goes wrong, the media record at fault, else the header directive.
int Assembler::LineOfFault(const ImageVerdict& v) const {
  int t = v.Table - TableGlobal;
  bool tree = v.Fault == FaultTreeUnclosed || v.Fault == FaultTreeTooDeep;
  if (tree && t >= 0 && t < 3 && !Items[t].empty()) {
    // Too deep: the item at the last level has children; the first too deep is the next.
    int32_t k = v.Fault == FaultTreeTooDeep ? v.Record + 1 : v.Record;
    if (k < 0 || k >= (int32_t)Items[t].size()) k = (int32_t)Items[t].size() - 1;
    return Items[t][k].Line;
  }
  // A media record's line is its label's.
  if (v.Table >= TablePicture)
    for (const LabelEntry& e : Labels)
      if (e.Where().Table == v.Table && e.Where().Index == v.Record) return LineOf(e);
  return HeaderLine > 0 ? HeaderLine : 1;
}

static std::string RefusalText(const ImageVerdict& v) {
  if (v.Fault == FaultTreeTooDeep)
    return "PROGRAM items nest at most " + std::to_string(MaxProgramDepth) + " levels, and this one is at level " +
           std::to_string(MaxProgramDepth + 1);
  std::string where;
  if (v.Table >= 0) where = std::string(" (") + ImageTableNames[v.Table];
  if (v.Table >= 0 && v.Record >= 0) where += " record " + std::to_string(v.Record);
  return ImageFaultName(v.Fault) + where + (v.Table >= 0 ? ")" : "");
}

// The engine's image check on the image as written. A refusal that the
// records and items make is a warning at the line at fault; one that only
// the raw directives make is what they are for, and a note says so.
void Assembler::CheckWrittenImage() {
  ImageVerdict records = Compiled.Verdict, written = records;
  if (!RawLines.empty()) {
    std::vector<uint8_t> image = W.Write();
    written = CheckProgramImage(image.data(), (uint32_t)image.size());
  }
  if (written.Fault == ImageGood) return;
  if (records.Fault != ImageGood)
    Warnings.Add(LineOfFault(records), "the engine refuses this image: " + RefusalText(records));
  else
    Notes.push_back("line " + std::to_string(RawLines.back()) +
                    ": the raw directives write an image the engine refuses: " + RefusalText(written));
}

// With YELTO_SOURCE_DUMP naming a folder, each source assembled is kept
// there once, named by a digest of its bytes: tests/compare_images.sh
// collects the sources a run of the tests assembles so.
static void KeepSourceIfAsked(const std::string& source) {
  const char* dir = getenv("YELTO_SOURCE_DUMP");
  if (!dir || !*dir) return;
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : source) h = (h ^ c) * 1099511628211ull;
  char name[32];
  snprintf(name, sizeof name, "/%016llx.yl", (unsigned long long)h);
  std::string path = dir + std::string(name);
  if (FILE* f = fopen(path.c_str(), "rb")) return (void)fclose(f);
  if (FILE* f = fopen(path.c_str(), "wb")) {
    fwrite(source.data(), 1, source.size(), f);
    fclose(f);
  }
}

bool Assembler::Run() {
  KeepSourceIfAsked(R.Text());
  if (!Within(1, SourceBytes, R.Text().size())) return false;
  if (!Collect() || !ReadPass(PassConstants) || !EmitItems()) return false;
  TextTable.WriteTo(W.Tables[TableText], W.TransformsTexts());
  W.Lay();
  if (!CompileItems() || !ReadPass(PassRaw) || !R.EveryLineFinished()) return false;
  CheckWrittenImage();
  return true;
}

}  // namespace program_asm

const uint64_t MaxSourceBytes = program_asm::SourceBytes.Most;

const char ListingLanguageLine[] =
    "; texts in English, as on an English system; one not given in English comes from the first language of the "
    "engine's language table that gives it\n";

bool AssembleProgram(const std::string& source, ImageWriter& writer, std::string& error,
                     std::vector<std::string>* warnings, std::string* listing, std::vector<std::string>* notes,
                     ReadCounts* counts, AssembledItems* items) {
  program_asm::Assembler a(writer, source);
  a.KeepCompiledImage = items != nullptr;
  a.KeepSteps = listing || items;
  bool ok = a.Run();
  error = a.R.Error;
  if (warnings) *warnings = a.Warnings.Lines();
  if (notes) *notes = a.Notes;
  if (listing && ok) *listing = a.Listing();
  if (counts) *counts = a.R.Counts;
  if (items) items->Image.swap(a.CompiledImage), items->Compiled = a.Compiled, items->Written = a.AsWrittenItems;
  return ok;
}

bool AssembleAndCompile(const std::string& source, WatchedCompile& compiled, std::string& error) {
  ImageWriter writer;
  program_asm::Assembler a(writer, source);
  bool ok = a.Run();
  error = a.R.Error;
  compiled = a.Compiled;
  return ok;
}

bool AssembleImage(const std::string& source, std::vector<uint8_t>& image, std::string& error,
                   std::vector<std::string>* warnings, std::vector<std::string>* notes) {
  ImageWriter writer;
  image.clear();
  if (!AssembleProgram(source, writer, error, warnings, nullptr, notes)) return false;
  image = writer.Write();
  return true;
}

std::string UnexpectedWarnings(const std::vector<std::string>& warnings, const char* warningsExpected) {
  if (warningsExpected || warnings.empty()) return std::string();
  std::string e = "the program assembles with warnings:";
  for (const std::string& w : warnings) e += "\n  " + w;
  return e;
}

std::vector<uint8_t> AssembleOrEmpty(const std::string& source, std::string* error,
                                     const char* warningsExpected) {
  std::vector<uint8_t> image;
  std::vector<std::string> warnings;
  std::string e;
  if (AssembleImage(source, image, e, &warnings)) {
    e = UnexpectedWarnings(warnings, warningsExpected);
    if (!e.empty()) image.clear();
  }
  if (error) *error = e;
  return image;
}
