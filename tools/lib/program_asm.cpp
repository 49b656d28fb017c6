// The program assembler: source lines become an indentation tree of tokens;
// a first pass collects items, constants and labels, a second writes records.
#include "lib/program_asm.h"
#include "lib/compile_warnings.h"
#include "lib/element_kinds.h"
#include <ctype.h>
#include <errno.h>
#include <iterator>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include "lib/program_asm_internal.h"
#include "base/current_language.h"
#include "image/image_check.h"

namespace program_asm {

const int ItemTables[3] = {TableGlobal, TableLocal, TableProgram};
const char* const RawItemFields[] = {"flags", "setflags", "reftable", "refindex", "datatable",
                                     "dataindex", "iconindex", "textindex", "element"};

bool ParseInt(const std::string& s, int64_t& v) {
  if (s.empty()) return false;
  char* end;
  errno = 0;
  v = strtoll(s.c_str(), &end, 0);
  if (errno == ERANGE) {
    v = (int64_t)strtoull(s.c_str(), &end, 0);  // 64-bit patterns above INT64_MAX
  }
  return *end == 0 && errno == 0;
}

bool ParseReal(const std::string& s, double& v) {
  if (s == "nan") return v = NAN, true;
  if (s == "inf") return v = INFINITY, true;
  if (s == "-inf") return v = -INFINITY, true;
  if (s.empty() || !(isdigit((unsigned char)s[0]) || s[0] == '-' || s[0] == '.')) return false;
  char* end;
  v = strtod(s.c_str(), &end);
  return *end == 0;
}

static bool LooksNumeric(const std::string& s) {
  return !s.empty() && (isdigit((unsigned char)s[0]) ||
                        ((s[0] == '-' || s[0] == '.') && s.size() > 1));
}

// The constant sections: their word, their table and their writer.
struct MediaSection {
  const char* Word;
  int Table;
  bool (Assembler::*Emit)(const Node&);
};

const MediaSection MediaSections[] = {
    {"picture", TablePicture, &Assembler::EmitIcon},
    {"map", TableMap, &Assembler::EmitMap},
    {"background", TableBackgrnd, &Assembler::EmitPicture},
    {"sprite", TableSprite, &Assembler::EmitSprite},
    {"sound", TableSound, &Assembler::EmitSound},
    {"music", TableMusic, &Assembler::EmitMusic},
};

static const MediaSection* MediaSectionOf(const std::string& word) {
  for (const MediaSection& m : MediaSections)
    if (word == m.Word) return &m;
  return nullptr;
}

// Whether a text reads as a file path: a drive ("C:...") or a name with an
// extension ("readme.txt").
static bool LooksLikePath(const std::string& t) {
  if (t.size() >= 2 && isalpha((unsigned char)t[0]) && t[1] == ':') return true;
  size_t dot = t.rfind('.');
  if (dot == std::string::npos || dot == 0 || t.size() - dot < 2 || t.size() - dot > 5) return false;
  if (!isalpha((unsigned char)t[dot + 1])) return false;
  for (size_t k = dot + 1; k < t.size(); k++)
    if (!isalnum((unsigned char)t[k])) return false;
  return true;
}

bool Assembler::ReadString(const std::string& s, size_t& i, std::string& out, int line) {
  size_t start = out.size();
  char control = 0;  // the first of \n, \r and \t in the text
  for (i++; i < s.size() && s[i] != '"'; i++) {
    char c = s[i];
    if (c != '\\') {
      out += c;
      continue;
    }
    if (++i >= s.size()) break;
    if (!control && (s[i] == 'n' || s[i] == 'r' || s[i] == 't')) control = s[i];
    switch (s[i]) {
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case '0': out += '\0'; break;
      case 'x': {
        if (i + 2 >= s.size() || !isxdigit((unsigned char)s[i + 1]) ||
            !isxdigit((unsigned char)s[i + 2]))
          return Fail(line, "\\x needs two hexadecimal digits");
        out += (char)strtol(s.substr(i + 1, 2).c_str(), nullptr, 16);
        i += 2;
        break;
      }
      case '"':
      case '\\': out += s[i]; break;
      default:
        // A path written with single backslashes would lose them silently.
        return Fail(line, std::string("unknown escape \\") + s[i] + " in a text: write \\\\ for a backslash");
    }
  }
  if (i >= s.size()) return Fail(line, "text without its closing quote");
  i++;
  // A path written with single backslashes, where they start known escapes.
  if (control && LooksLikePath(out.substr(start))) {
    const char* hex = control == 'n' ? "0A" : control == 'r' ? "0D" : "09";
    Warnings.push_back("line " + std::to_string(line) + ": a text that reads as a file path holds \\" + control +
                       ", a control character: write \\\\ for a backslash (\\x" + hex +
                       " where the control character is meant)");
  }
  return true;
}

// {9:"Hello" 5:"Ahoj"}: texts by language id.
bool Assembler::ReadTexts(const std::string& s, size_t& i, Token& t, int line) {
  t.Kind = TokenTexts;
  for (i++;;) {
    while (i < s.size() && s[i] == ' ') i++;
    if (i >= s.size()) return Fail(line, "texts without their closing brace");
    if (s[i] == '}') return i++, true;
    size_t colon = s.find(':', i);
    int64_t language;
    if (colon == std::string::npos || !ParseInt(s.substr(i, colon - i), language) ||
        colon + 1 >= s.size() || s[colon + 1] != '"')
      return Fail(line, "texts by language are written {LANGUAGE:\"text\" ...}");
    if (!InRange(line, "a text's language", language, s.substr(i, colon - i), Word32)) return false;
    i = colon + 1;
    std::string text;
    if (!ReadString(s, i, text, line)) return false;
    t.Versions.push_back({(uint32_t)language, text});
  }
}

bool Assembler::Tokenize(const std::string& s, size_t i, std::vector<Token>& tokens, int line) {
  while (i < s.size()) {
    char c = s[i];
    if (c == ' ') {
      i++;
    } else if (c == ';') {
      break;
    } else if (c == '"') {
      Token t;
      t.Kind = TokenString;
      if (!ReadString(s, i, t.Text, line)) return false;
      tokens.push_back(t);
    } else if (c == '{') {
      Token t;
      if (!ReadTexts(s, i, t, line)) return false;
      tokens.push_back(t);
    } else {
      size_t end = i;
      while (end < s.size() && s[end] != ' ' && s[end] != ';' && s[end] != '"') end++;
      Token t;
      t.Text = s.substr(i, end - i);
      tokens.push_back(t);
      i = end;
    }
  }
  return true;
}

bool Assembler::BuildTree(const std::string& source) {
  std::vector<Node*> open = {&Root};
  size_t at = 0;
  for (int line = 1; at <= source.size(); line++) {
    size_t end = source.find('\n', at);
    if (end == std::string::npos) end = source.size();
    std::string s = source.substr(at, end - at);
    at = end + 1;
    if (!s.empty() && s.back() == '\r') s.pop_back();
    size_t indent = s.find_first_not_of(' ');
    if (indent == std::string::npos) continue;
    if (s[indent] == '\t') return Fail(line, "indent with spaces, not tabs");
    Node n;
    n.Line = line;
    n.Indent = (int)indent;
    if (s[indent] == '|') {
      n.IsRow = true;
      size_t close = s.find('|', indent + 1);
      n.Row = s.substr(indent + 1, close == std::string::npos ? std::string::npos
                                                                : close - indent - 1);
      while (!n.Row.empty() && n.Row.back() == ' ') n.Row.pop_back();
    } else {
      if (!Tokenize(s, indent, n.Tokens, line)) return false;
      if (n.Tokens.empty()) continue;  // a comment line
    }
    while (open.back()->Indent >= n.Indent) open.pop_back();
    Node* parent = open.back();
    if (!parent->Children.empty() && parent->Children.back().Indent != n.Indent)
      return Fail(line, "indentation does not match any open level");
    if (parent == &Root && n.Indent != 0) return Fail(line, "sections start in column 1");
    parent->Children.push_back(n);
    open.push_back(&parent->Children.back());
  }
  return true;
}

bool Assembler::Attr(const Node& n, size_t& i, std::string& key, std::string& value) {
  const std::string& w = n.Tokens[i].Text;
  size_t eq = w.find('=');
  if (n.Tokens[i].Kind != TokenWord || eq == std::string::npos || eq == 0)
    return Fail(n.Line, "expected key=value, found '" + w + "'");
  key = w.substr(0, eq);
  value = w.substr(eq + 1);
  if (value.empty()) {
    if (i + 1 >= n.Tokens.size()) return Fail(n.Line, key + "= needs a value");
    value = n.Tokens[++i].Text;
  }
  return true;
}

// The attributes of a section line start at token `first`; each must be known.
bool Assembler::CheckAttrs(const Node& n, size_t first, const std::vector<std::string>& allowed) {
  for (size_t i = first; i < n.Tokens.size(); i++) {
    std::string key, value;
    if (!Attr(n, i, key, value)) return false;
    bool known = false;
    for (const std::string& a : allowed) known = known || a == key;
    if (!known) return Fail(n.Line, "unknown attribute " + key);
  }
  return true;
}

bool FindAttr(const Node& n, const char* key, std::string& value) {
  std::string k = std::string(key) + "=";
  for (size_t i = 0; i < n.Tokens.size(); i++) {
    const std::string& w = n.Tokens[i].Text;
    if (n.Tokens[i].Kind != TokenWord || w.compare(0, k.size(), k) != 0) continue;
    value = w.substr(k.size());
    if (value.empty() && i + 1 < n.Tokens.size()) value = n.Tokens[i + 1].Text;
    return true;
  }
  return false;
}

// key=value parsed by parse into v; v is the fallback when the key is absent.
template <class T>
bool Assembler::NumberAttr(const Node& n, const char* key, T& v, T fallback,
                           bool (*parse)(const std::string&, T&), const char* what) {
  std::string value;
  v = fallback;
  if (!FindAttr(n, key, value)) return true;
  if (!parse(value, v)) return Fail(n.Line, std::string(key) + "= needs " + what);
  return true;
}

bool Assembler::InRange(int line, const std::string& what, int64_t v, const std::string& text, IntRange range) {
  if (v >= range.Min && v <= range.Max) return true;
  return Fail(line, what + " holds " + std::to_string(range.Min) + ".." + std::to_string(range.Max) + ", not " + text);
}

bool Assembler::Spend(int line, uint64_t count, uint64_t each) {
  uint64_t left = (uint64_t)(MaxImageBytes - Written);
  if (each == 0 || count <= left / each) return Written += (int64_t)(count * each), true;
  return Fail(line, "the image would hold more than " + std::to_string(MaxImageBytes) +
                        " bytes of pixels, cells, sound data and texts");
}

// An integer attribute within the values of its field.
bool Assembler::IntAttr(const Node& n, const char* key, int64_t& v, int64_t fallback, IntRange range) {
  std::string text;
  if (!NumberAttr<int64_t>(n, key, v, fallback, ParseInt, "an integer")) return false;
  return !FindAttr(n, key, text) || InRange(n.Line, std::string(key) + "=", v, text, range);
}

bool Assembler::RealAttr(const Node& n, const char* key, double& v, double fallback) {
  return NumberAttr<double>(n, key, v, fallback, ParseReal, "a number");
}

bool Assembler::RegisterLabel(const std::string& name, int table, int32_t index, int line) {
  if (name.empty()) return true;
  if (Labels.count(name)) return Fail(line, "label " + name + " is defined twice");
  Labels[name] = {table, index};
  return true;
}

// The labels of the items: every one in one name space, except those of the
// locals below a function definition, which belong to that function; two
// functions may both have a local k, but no local shares a name with a
// label of the whole program, nor with another of its own function.
bool Assembler::RegisterItemLabels() {
  for (int t = 0; t < 3; t++)
    for (const Item* item : Flat[t])
      if ((t != 1 || item->Parent < 0) &&
          !RegisterLabel(item->Name, ItemTables[t], item->Index, item->Source->Line))
        return false;
  for (const Item* item : Flat[1]) {
    if (item->Parent < 0 || item->Name.empty()) continue;
    std::vector<ScopedLabel>& same = LocalLabels[item->Name];
    bool twice = Labels.count(item->Name) > 0;
    for (const ScopedLabel& s : same) twice = twice || s.Scope == item->Top;
    if (twice) return Fail(item->Source->Line, "label " + item->Name + " is defined twice");
    same.push_back({item->Top, {TableLocal, item->Index}});
  }
  return true;
}

// A lookup sees the locals of the scopes' functions first, then the labels
// of the whole program, then a local of any function while no other
// function has one of that name.
bool Assembler::Find(const std::string& name, Scopes scopes, Label& l) const {
  std::map<std::string, std::vector<ScopedLabel>>::const_iterator local = LocalLabels.find(name);
  const int32_t order[2] = {scopes.First, scopes.Second};
  if (local != LocalLabels.end())
    for (int32_t scope : order)
      for (const ScopedLabel& s : local->second)
        if (scope >= 0 && s.Scope == scope) return l = s.Where, true;
  std::map<std::string, Label>::const_iterator it = Labels.find(name);
  if (it != Labels.end()) return l = it->second, true;
  if (local != LocalLabels.end() && local->second.size() == 1) return l = local->second[0].Where, true;
  return false;
}

bool Assembler::LookUp(const std::string& name, int line, Label& l, Scopes scopes) {
  if (Find(name, scopes, l)) return true;
  if (LocalLabels.count(name))
    return Fail(line, "label " + name + " is a local of several functions, none of which this item is in");
  return Fail(line, "no label " + name);
}

// Each top-level PROGRAM item runs in the frame of the first definition that
// names it, as the compiler takes it; its items see that function's locals.
void Assembler::FindBodyFrames() {
  BodyFrames.assign(Flat[2].size(), -1);
  for (const Item* item : Flat[1]) {
    Label l;
    Scopes own;
    own.First = item->Top;
    if (item->Target.empty() || !Find(item->Target, own, l) || l.Table != TableProgram) continue;
    if (Flat[2][l.Index]->Parent < 0 && BodyFrames[l.Index] < 0) BodyFrames[l.Index] = item->Top;
  }
}

// A LOCAL item sees its function's locals; a PROGRAM item those of the
// function its body runs in, and an argument of a call first the callee's.
Scopes Assembler::ScopesOf(const Item& item) const {
  Scopes s;
  if (item.Table == TableLocal) {
    s.First = item.Top;
  } else if (item.Table == TableProgram) {
    if (item.Parent >= 0) s.First = Flat[2][item.Parent]->Callee;
    s.Second = BodyFrames[item.Top];
  }
  return s;
}

bool Assembler::AddLiteralDigits(const Node& n, const std::string& literal, Item& item) {
  // Each character becomes an item: bounded before any is made.
  if (literal.size() > (uint64_t)MaxItems)
    return Fail(n.Line, "a number of " + std::to_string(literal.size()) + " characters: a table holds at most " +
                            std::to_string(MaxItems) + " items");
  std::vector<Item> digits;
  for (char c : literal) {
    Item d;
    d.Source = &n;
    d.Table = item.Table;
    if (c >= '0' && c <= '9') d.ElementId = El::digit_0 + (c - '0');
    else if (c == '-') d.ElementId = El::num_minus;
    else if (c == '.') d.ElementId = El::num_point;
    else if (c == 'E' || c == 'e') d.ElementId = El::num_exponent;
    else return Fail(n.Line, "a number literal holds only digits, '-', '.' and 'E'");
    digits.push_back(d);
  }
  item.Children.insert(item.Children.begin(), std::make_move_iterator(digits.begin()),
                       std::make_move_iterator(digits.end()));
  return true;
}

static bool IsRawField(const std::string& key) {
  for (const char* f : RawItemFields)
    if (key == f) return true;
  return false;
}

// One item line: its label, head and attributes, and its number's digits.
bool Assembler::ParseItemLine(const Node& n, int table, Item& item) {
  item.Source = &n;
  item.Table = table;
  if (n.IsRow) return Fail(n.Line, "a pixel row is not an item");
  size_t i = 0;
  const std::string& first = n.Tokens[0].Text;
  if (n.Tokens[0].Kind == TokenWord && first.size() > 1 && first.back() == ':') {
    item.Name = first.substr(0, first.size() - 1);
    if (++i >= n.Tokens.size()) return Fail(n.Line, "a label needs an item");
  }
  const Token& head = n.Tokens[i++];
  if (head.Kind != TokenWord) return Fail(n.Line, "an item starts with its element");
  if (head.Text[0] == '@') {
    item.RefLabel = head.Text.substr(1);
  } else if (head.Text[0] == '#') {
    int64_t id;
    if (!ParseInt(head.Text.substr(1), id)) return Fail(n.Line, "#id needs a number");
    if (!InRange(n.Line, "#id", id, head.Text.substr(1), Word32)) return false;
    item.ElementId = (int32_t)id;
  } else {
    item.ElementId = ElementIdOfName(head.Text.c_str());
    if (item.ElementId < 0) return Fail(n.Line, "unknown element " + head.Text);
  }
  for (; i < n.Tokens.size(); i++) {
    const Token& t = n.Tokens[i];
    const std::string& w = t.Text;
    if (t.Kind != TokenWord) {
      if (item.OwnText) return Fail(n.Line, "an item has one text of its own");
      item.OwnText = &t;
    } else if (w == "=" || w == "->") {
      if (i + 1 >= n.Tokens.size()) return Fail(n.Line, w + " needs a value");
      if (w == "=") item.Value = &n.Tokens[++i];
      else item.Target = n.Tokens[++i].Text;
    } else if (w[0] == '@') {
      if (!item.RefLabel.empty()) return Fail(n.Line, "an item refers to one declaration");
      item.RefLabel = w.substr(1);
    } else if (w == "off") {
      item.AddedFlags |= 0x10;
    } else if (w == "off80") {
      item.AddedFlags |= 0x80;
    } else if (LooksNumeric(w)) {
      if (!AddLiteralDigits(n, w, item)) return false;
    } else {
      std::string key, value;
      if (!Attr(n, i, key, value)) return false;
      int64_t v;
      if (key == "icon") {
        item.IconRef = value;
      } else if (IsRawField(key) && ParseInt(value, v)) {
        if (!InRange(n.Line, key + "=", v, value, Word32)) return false;
        item.Raw.push_back({key, v});
      } else {
        return Fail(n.Line, "unknown item attribute " + key + "=" + value);
      }
    }
  }
  return true;
}

// The items of item table t (0..2) under one section line, in pre-order. The
// lines still to parse wait on a stack of their own rather than the C stack:
// the nesting is as deep as the source makes it (the engine's check refuses
// PROGRAM trees deeper than MaxProgramDepth; the others have no limit).
bool Assembler::ParseItem(const Node& top, int t, Item& root) {
  std::vector<std::pair<const Node*, Item*>> pending = {{&top, &root}};
  while (!pending.empty()) {
    const Node& n = *pending.back().first;
    Item& item = *pending.back().second;
    pending.pop_back();
    if (!ParseItemLine(n, ItemTables[t], item)) return false;
    ItemCount[t] += 1 + (int64_t)item.Children.size();  // the item and its digits
    if (ItemCount[t] > MaxItems)
      return Fail(n.Line, std::string("a table holds at most ") + std::to_string(MaxItems) + " items");
    size_t digits = item.Children.size();
    item.Children.resize(digits + n.Children.size());
    for (size_t k = n.Children.size(); k-- > 0;) pending.push_back({&n.Children[k], &item.Children[digits + k]});
  }
  return true;
}

// Pre-order indexes and the two tree flags of every item of one table, level
// by level on a stack of its own, as ParseItem reads them.
void Assembler::LayOut(std::vector<Item>& items, int t) {
  struct Level {
    std::vector<Item>* Items;
    size_t Next;
    int32_t Parent;
  };
  std::vector<Level> open = {{&items, 0, -1}};
  while (!open.empty()) {
    Level& level = open.back();
    if (level.Next == level.Items->size()) {
      if (level.Parent >= 0) Flat[t][level.Parent]->End = (int32_t)Flat[t].size();
      open.pop_back();
      continue;
    }
    size_t k = level.Next++;
    Item& item = (*level.Items)[k];
    item.Index = (int32_t)Flat[t].size();
    item.Parent = level.Parent;
    item.Top = level.Parent < 0 ? item.Index : Flat[t][level.Parent]->Top;
    item.Flags = (item.Children.empty() ? 0 : ItemHasChildren) | (k + 1 < level.Items->size() ? ItemHasNext : 0);
    Flat[t].push_back(&item);
    open.push_back({&item.Children, 0, item.Index});  // `level` is not used after this
  }
}

bool Assembler::ApplyHeader(const Node& n) {
  HeaderLine = n.Line;
  if (!CheckAttrs(n, 1, {"magic", "version", "word4", "headersize", "tablecount"})) return false;
  std::string magic;
  if (FindAttr(n, "magic", magic)) {
    if (magic.size() != 3) return Fail(n.Line, "magic= needs three characters");
    memcpy(W.Magic, magic.data(), 3);
  }
  int64_t v;
  if (!IntAttr(n, "version", v, W.Version, Field8)) return false;
  W.Version = (uint8_t)v;
  if (!IntAttr(n, "word4", v, W.Word4, Word32)) return false;
  W.Word4 = (uint32_t)v;
  if (!IntAttr(n, "headersize", v, W.HeaderSize, Count32)) return false;
  W.HeaderSize = (uint32_t)v;
  if (!IntAttr(n, "tablecount", v, W.TableCount, Count32)) return false;
  W.TableCount = (uint32_t)v;
  return true;
}

static int ItemTableOf(const std::string& section) {
  if (section == "global") return 0;
  if (section == "local") return 1;
  if (section == "program") return 2;
  return -1;
}

bool Assembler::Collect() {
  bool languagesGiven = false;
  for (const Node& n : Root.Children) {
    if (n.IsRow) return Fail(n.Line, "a pixel row outside a picture");
    const std::string& word = n.Tokens[0].Text;
    const MediaSection* section = MediaSectionOf(word);
    int items = ItemTableOf(word), media = section ? section->Table : -1;
    if (items >= 0) {
      for (const Node& c : n.Children) {
        Top[items].push_back(Item());
        if (!ParseItem(c, items, Top[items].back())) return false;
      }
    } else if (media >= 0) {
      if (n.Tokens.size() < 2 || n.Tokens[1].Kind != TokenWord || n.Tokens[1].Text.find('=') !=
                                                                       std::string::npos)
        return Fail(n.Line, word + " needs a name");
      if (!RegisterLabel(n.Tokens[1].Text, media, MediaCount[media]++, n.Line)) return false;
      RecordLines[media].push_back(n.Line);
    } else if (word == "languages") {
      languagesGiven = true;
      for (size_t i = 1; i < n.Tokens.size(); i++) {
        const std::string& w = n.Tokens[i].Text;
        size_t colon = w.find(':');
        int64_t id, codePage = 1252;
        if (!ParseInt(w.substr(0, colon), id) ||
            (colon != std::string::npos && !ParseInt(w.substr(colon + 1), codePage)))
          return Fail(n.Line, "languages are written ID or ID:CODEPAGE");
        if (!InRange(n.Line, "a language id", id, w.substr(0, colon), Word32) ||
            !InRange(n.Line, "a code page", codePage, w.substr(colon + 1), Word32))
          return false;
        TextTable.Languages.push_back((uint32_t)id);
        TextTable.CodePages.push_back((uint32_t)codePage);
      }
    } else if (word == "header") {
      if (!ApplyHeader(n)) return false;
    } else if (word != "numbers" && word != "logics" && word != "texts" && word != "key" &&
               word != "table" && word != "bytes" && word != "trailer" && word != "size") {
      return Fail(n.Line, "unknown section " + word);
    }
  }
  if (!languagesGiven) {
    TextTable.Languages.push_back(EnglishLanguageId);
    TextTable.CodePages.push_back(1252);
  }
  for (int t = 0; t < 3; t++) LayOut(Top[t], t);
  if (!RegisterItemLabels()) return false;
  FindBodyFrames();
  return true;
}

bool Assembler::AddText(const Token& t, int line, int32_t& index) {
  const std::vector<uint32_t>& languages = TextTable.Languages;
  uint64_t blocks = languages.size();
  if (blocks && TextTable.Entries.size() + 1 > MaxTextSlots / blocks)
    return Fail(line, "texts times language blocks are at most " + std::to_string(MaxTextSlots) + ", not " +
                          std::to_string(TextTable.Entries.size() + 1) + " x " + std::to_string(blocks));
  std::vector<std::string> perBlock(languages.size());
  if (t.Kind == TokenString) {
    if (!Spend(line, blocks, SizeWordSize + t.Text.size())) return false;
    for (std::string& s : perBlock) s = t.Text;
  } else if (t.Kind == TokenTexts) {
    if (!Spend(line, blocks, SizeWordSize)) return false;
    for (const std::pair<uint32_t, std::string>& v : t.Versions)
      if (!Spend(line, v.second.size())) return false;
    std::vector<bool> used(languages.size());
    for (const std::pair<uint32_t, std::string>& v : t.Versions) {
      size_t b = 0;
      while (b < languages.size() && (languages[b] != v.first || used[b])) b++;
      if (b == languages.size())
        return Fail(line, "no text block for language " + std::to_string(v.first));
      used[b] = true;
      perBlock[b] = v.second;
    }
  } else {
    return Fail(line, "expected a text, found '" + t.Text + "'");
  }
  index = TextTable.Add(perBlock);
  return true;
}

// The initial value of a declaration: a new REAL, BOOL or TEXT record, or a
// constant of a media table named by its label.
bool Assembler::AddValue(const Token& t, int line, int32_t& table, int32_t& index) {
  double v;
  if (t.Kind != TokenWord) {
    table = TableText;
    return AddText(t, line, index);
  }
  if (t.Text == "true" || t.Text == "false") {
    table = TableBool;
    index = W.AddBool(t.Text == "true");
  } else if (ParseReal(t.Text, v)) {
    table = TableReal;
    index = W.AddReal(v);
  } else {
    Label l;
    if (!LookUp(t.Text, line, l)) return false;
    if (l.Table < TablePicture) return Fail(line, t.Text + " is an item, not a constant");
    table = l.Table;
    index = l.Index;
  }
  return true;
}

// An item written without `= value` and without `-> label`.
static bool WithoutValue(const Item& item) { return !item.Value && item.Target.empty(); }

// The initial value of a variable declared without one: its kind's empty
// value (0, false, the empty text), so that the variable has an entry to hold
// what is assigned to it. The empty values of the media kinds are records of
// the engine's own that the image cannot hold: such a variable has an entry
// only as a member of a global list, and a reference to it anywhere else is
// dropped with a warning that says so.
bool Assembler::AddEmptyValue(ValueKind kind, int line, int32_t& table, int32_t& index) {
  switch (kind) {
    case KindNum: table = TableReal; index = W.AddReal(0); return true;
    case KindBool: table = TableBool; index = W.AddBool(false); return true;
    case KindText: {
      Token empty;
      empty.Kind = TokenString;
      table = TableText;
      return AddText(empty, line, index);
    }
    default: return true;
  }
}

int32_t Assembler::ImportIndex(int32_t element) {
  std::map<int32_t, int32_t>::const_iterator it = Imports.find(element);
  if (it != Imports.end()) return it->second;
  const char* name = ElementNameOfId(element);
  return Imports[element] = W.AddImportName(name ? name : "#" + std::to_string(element));
}

// The definition a GLOBAL function declaration names (-> LABEL), whose
// locals a call's arguments name; -1 for any other declaration.
int32_t Assembler::CalleeOf(const Label& declaration) const {
  if (declaration.Table != TableGlobal) return -1;
  const Item* global = Flat[0][declaration.Index];
  Label l;
  if (global->Target.empty() || !Find(global->Target, Scopes(), l) || l.Table != TableLocal) return -1;
  return Flat[1][l.Index]->Top;
}

bool Assembler::EmitItem(Item& item) {
  int line = item.Source->Line;
  int32_t element = item.ElementId, refTable = RefElement, refIndex = 0;
  int32_t dataTable = DataNone, dataIndex = -1, iconIndex = -1, textIndex = -1;
  Scopes scopes = ScopesOf(item);
  if (!item.RefLabel.empty()) {
    Label l;
    if (!LookUp(item.RefLabel, line, l, scopes)) return false;
    if (l.Table != TableGlobal && l.Table != TableLocal)
      return Fail(line, "@" + item.RefLabel + " must name a GLOBAL or LOCAL item");
    refTable = l.Table == TableGlobal ? RefGlobal : RefLocal;
    refIndex = l.Index;
    item.Callee = CalleeOf(l);
    if (element < 0) element = Flat[l.Table == TableGlobal ? 0 : 1][l.Index]->ElementId;
    if (element < 0) return Fail(line, "@" + item.RefLabel + " has no element of its own");
  } else {
    refIndex = ImportIndex(element);
  }
  if (item.OwnText && !AddText(*item.OwnText, line, textIndex)) return false;
  if (item.Value && !AddValue(*item.Value, line, dataTable, dataIndex)) return false;
  bool declaration = item.Table == TableGlobal || item.Table == TableLocal;
  if (declaration && WithoutValue(item) && item.RefLabel.empty() &&
      VariableKindOf(element) != KindNone && !AddEmptyValue(VariableKindOf(element), line, dataTable, dataIndex))
    return false;
  if (!item.Target.empty()) {
    Label l;
    if (!LookUp(item.Target, line, l, scopes)) return false;
    if (l.Table != TableLocal && l.Table != TableProgram)
      return Fail(line, "-> must name a LOCAL or PROGRAM item");
    dataTable = l.Table == TableLocal ? DataLocal : DataProgram;
    dataIndex = l.Index;
  }
  if (!item.IconRef.empty() && !IconIndexOf(item.IconRef, line, iconIndex)) return false;
  uint32_t flags = item.Flags | item.AddedFlags;
  for (const std::pair<std::string, int64_t>& r : item.Raw) {
    int32_t v = (int32_t)r.second;
    if (r.first == "flags") flags = (uint32_t)v;
    else if (r.first == "setflags") flags |= (uint32_t)v;
    else if (r.first == "reftable") refTable = v;
    else if (r.first == "refindex") refIndex = v;
    else if (r.first == "datatable") dataTable = v;
    else if (r.first == "dataindex") dataIndex = v;
    else if (r.first == "iconindex") iconIndex = v;
    else if (r.first == "textindex") textIndex = v;
    else element = v;
  }
  W.AddItem(item.Table, flags, refTable, refIndex, dataTable, dataIndex, iconIndex, textIndex,
            element);
  item.Written = {flags, refTable, refIndex, dataTable, dataIndex, iconIndex, textIndex, element};
  return true;
}

bool Assembler::EmitItems() {
  for (int t = 0; t < 3; t++)
    for (Item* item : Flat[t])
      if (!EmitItem(*item)) return false;
  return true;
}

bool Assembler::EmitConstants() {
  for (const Node& n : Root.Children) {
    const std::string& word = n.Tokens[0].Text;
    bool ok = true;
    if (word == "numbers") {
      for (size_t i = 1; i < n.Tokens.size() && ok; i++) {
        double v = 0;
        ok = ParseReal(n.Tokens[i].Text, v) || Fail(n.Line, "numbers are written as numbers");
        if (ok) W.AddReal(v);
      }
    } else if (word == "logics") {
      for (size_t i = 1; i < n.Tokens.size() && ok; i++) {
        const std::string& w = n.Tokens[i].Text;
        ok = w == "true" || w == "false" || Fail(n.Line, "logics are true or false");
        if (ok) W.AddBool(w == "true");
      }
    } else if (word == "texts") {
      int32_t index;
      for (size_t i = 1; i < n.Tokens.size() && ok; i++) ok = AddText(n.Tokens[i], n.Line, index);
    } else if (word == "key") {
      ok = ReadKey(n, Key);
    } else if (const MediaSection* m = MediaSectionOf(word)) {
      ok = (this->*m->Emit)(n);
    }
    if (!ok) return false;
  }
  return true;
}

bool Assembler::TableOf(const Node& n, size_t i, int& table) {
  if (i >= n.Tokens.size()) return Fail(n.Line, "a table name or index is missing");
  std::string w = n.Tokens[i].Text;
  int64_t v;
  if (ParseInt(w, v) && v >= 0 && v < ImageTableCount) return table = (int)v, true;
  for (char& c : w) c = (char)toupper((unsigned char)c);
  for (table = 0; table < ImageTableCount; table++)
    if (w == ImageTableNames[table]) return true;
  return Fail(n.Line, "no table " + n.Tokens[i].Text);
}

bool Assembler::EmitRaw() {
  for (const Node& n : Root.Children) {
    const std::string& word = n.Tokens[0].Text;
    int table;
    if (word == "table" || word == "bytes" || word == "trailer" || word == "size") RawLines.push_back(n.Line);
    if (word == "table") {
      if (!TableOf(n, 1, table) ||
          !CheckAttrs(n, 2, {"count", "bytesize", "name", "extra0", "extra1", "extra2", "extra3"}))
        return false;
      ImageTableData& t = W.Tables[table];
      int64_t v;
      if (!IntAttr(n, "count", v, t.Count, Count32)) return false;
      t.Count = (uint32_t)v;
      if (!IntAttr(n, "bytesize", v, -1, Count32)) return false;
      if (v >= 0) t.OverrideByteSize = true, t.ByteSize = (uint32_t)v;
      FindAttr(n, "name", t.Name);
      for (int e = 0; e < 4; e++) {
        std::string key = "extra" + std::to_string(e);
        if (!IntAttr(n, key.c_str(), v, t.Extra[e], Word32)) return false;
        t.Extra[e] = (uint32_t)v;
      }
    } else if (word == "bytes") {
      if (!TableOf(n, 1, table) || !HexBytes(n, 2, W.Tables[table].Bytes)) return false;
    } else if (word == "trailer") {
      if (!HexBytes(n, 1, W.Trailer)) return false;
    } else if (word == "size") {
      int64_t v;
      if (n.Tokens.size() != 2 || !ParseInt(n.Tokens[1].Text, v))
        return Fail(n.Line, "size needs the image size in bytes");
      if (!InRange(n.Line, "size", v, n.Tokens[1].Text, {0, MaxImageBytes})) return false;
      W.FinalSize = v;
    }
  }
  return true;
}

// The engine loads and compiles the image as written; what it drops or passes
// over becomes the warnings, with the lines the items were written on.
// Reports that disagree with the steps are an internal error.
bool Assembler::CompileItems() {
  CompileWatched(W.Write(), Compiled);
  int32_t past = Compiled.StorageItem;
  if (past >= 0 && past < (int32_t)Flat[0].size())
    return Fail(Flat[0][past]->Source->Line,
                "the global lists keep at most " + std::to_string(MaxListCopies) +
                    " copies of their variables (48 lists of 1048576, the most the engine was seen to load), and "
                    "this variable's copies pass that");
  std::vector<WrittenItem> program;
  for (const Item* item : Flat[2]) {
    WrittenItem w;
    w.Line = item->Source->Line;
    w.Ref = item->RefLabel.empty() ? std::string() : "@" + item->RefLabel;
    w.ElementId = item->Written.ElementId;
    w.Parent = item->Parent;
    w.End = item->End;
    w.SwitchedOff = (item->Written.Flags & ItemSwitchedOff) != 0;
    int32_t ref = item->Written.RefIndex;
    int declared = item->Written.RefTable == RefGlobal ? 0 : item->Written.RefTable == RefLocal ? 1 : -1;
    if (!item->RefLabel.empty() && declared >= 0 && ref >= 0 && ref < (int32_t)Flat[declared].size()) {
      const Item& d = *Flat[declared][ref];
      w.DeclarationLine = d.Source->Line;
      w.DeclaredBare = WithoutValue(d);
    }
    program.push_back(w);
  }
  int mainLine = Flat[1].empty() ? 1 : Flat[1][0]->Source->Line;
  std::string conflict = CompileConflict(Compiled, program, mainLine);
  if (!conflict.empty()) {
    Error = conflict;
    return false;
  }
  for (const std::string& w : CompileWarnings(Compiled, program, mainLine)) Warnings.push_back(w);
  return true;
}

std::string Assembler::Listing() const {
  std::string out;
  auto line = [&](int32_t item) {
    return item >= 0 && item < (int32_t)Flat[2].size() ? "line " + std::to_string(Flat[2][item]->Source->Line)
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
    const Item& body = *Flat[2][Compiled.Bodies[b]];
    int32_t end = b + 1 < Compiled.Bodies.size() ? Compiled.BodyStarts[b + 1] : entry;
    out += "function " + (body.Name.empty() ? ElementCode(body.Written.ElementId) : body.Name) + " (" +
           line(Compiled.Bodies[b]) + ")\n";
    steps(Compiled.BodyStarts[b], end);
  }
  if (Compiled.EntryCompiled) {
    out += "entry call\n";
    steps(entry, (int32_t)Compiled.Steps.size());
  } else {
    out += "no entry call: the program has no main function to call\n";
  }
  if (!Compiled.Accepted) out += "the engine refuses the image: a call names a body that is no function body\n";
  return out;
}

// The line a refusal of the engine's image check points at: the item where
// a tree goes wrong, the media record at fault, else the header directive.
int Assembler::LineOfFault(const ImageVerdict& v) const {
  int t = v.Table - TableGlobal;
  bool tree = v.Fault == FaultTreeUnclosed || v.Fault == FaultTreeTooDeep;
  if (tree && t >= 0 && t < 3 && !Flat[t].empty()) {
    // Too deep: the item at the last level has children; the first too deep is the next.
    int32_t k = v.Fault == FaultTreeTooDeep ? v.Record + 1 : v.Record;
    if (k < 0 || k >= (int32_t)Flat[t].size()) k = (int32_t)Flat[t].size() - 1;
    return Flat[t][k]->Source->Line;
  }
  if (v.Table >= 0 && v.Record >= 0 && v.Record < (int32_t)RecordLines[v.Table].size())
    return RecordLines[v.Table][v.Record];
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
    Warnings.push_back("line " + std::to_string(LineOfFault(records)) +
                       ": the engine refuses this image: " + RefusalText(records));
  else
    Notes.push_back("line " + std::to_string(RawLines.back()) +
                    ": the raw directives write an image the engine refuses: " + RefusalText(written));
}

bool Assembler::Run(const std::string& source) {
  if (!BuildTree(source) || !Collect() || !EmitConstants() || !EmitItems()) return false;
  TextTable.WriteTo(W.Tables[TableText], W.TransformsTexts());
  if (!CompileItems() || !EmitRaw()) return false;
  CheckWrittenImage();
  return true;
}

}  // namespace program_asm

const char ListingLanguageLine[] =
    "; texts in English, as on an English system; one not given in English comes from the first language of the "
    "engine's language table that gives it\n";

bool AssembleProgram(const std::string& source, ImageWriter& writer, std::string& error,
                     std::vector<std::string>* warnings, std::string* listing, std::vector<std::string>* notes) {
  program_asm::Assembler a(writer);
  bool ok = a.Run(source);
  error = a.Error;
  if (warnings) *warnings = a.Warnings;
  if (notes) *notes = a.Notes;
  if (listing && ok) *listing = a.Listing();
  return ok;
}

bool AssembleAndCompile(const std::string& source, WatchedCompile& compiled, std::string& error) {
  ImageWriter writer;
  program_asm::Assembler a(writer);
  bool ok = a.Run(source);
  error = a.Error;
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
