// The compile reports in the words of the program as written. A value that is
// switched off or of another kind is told in the report of the item that took
// it (the operand, a named parameter's value, an argument, a case value), at
// the value's line; any other reason for a drop is told where it happened,
// and the item that took the value says at its own line that it went too.
// Then what the engine reads of no item: a field an item wrote, a child of a
// declaration, a definition that nothing runs.
#include "lib/compile_warnings.h"
#include <stdio.h>
#include <algorithm>
#include <map>
#include <set>
#include "compiler/element_table.h"
#include "image/item_links.h"
#include "image/item_reads.h"
#include "lib/element_kinds.h"

namespace {

// The elements that take element as a named parameter, "`a`, `b`"; empty
// when none does.
std::string ParamOwners(int32_t element) {
  std::string owners;
  for (int k = KindCmd; k <= KindMusic; k++) {
    const ElementTable& t = *ElementTables[k];
    for (int32_t r = 0; r < t.Count; r++)
      for (int32_t p = 0; p < t.Rows[r].ParamCount; p++)
        if (t.Rows[r].Params[p].Id == element && owners.find(ElementCode(t.Rows[r].Id)) == std::string::npos)
          owners += (owners.empty() ? "" : ", ") + ElementCode(t.Rows[r].Id);
  }
  return owners;
}

// What a parameter of a kind is when no item gives it a value: the default
// the compile emits in its place.
std::string DefaultValue(const NamedParam& p) {
  char number[32];
  switch (p.Kind) {
    case KindNum: snprintf(number, sizeof number, "%.15g", p.Default); return number;
    case KindBool: return p.Default != 0 ? "true" : "false";
    case KindText: return "the empty text";
    case KindIcon: return "the empty picture";
    case KindPicture: return "the empty background";
    case KindMap: return "the main map";
    case KindSound: return "the empty sound";
    default: return "nothing";
  }
}

// What an element runs when a named parameter of it gives nothing: told
// with the default it takes.
struct Consequence {
  int32_t Element, Param;
  const char* Runs;
};
const Consequence Consequences[] = {
    {El::if_, El::if_cond, "this `if` always runs `then`"},
    {El::while_, El::while_cond, "this `while` never runs"},
    {El::while_, El::while_body, "this `while` has no body and never ends while `while_cond` holds"},
    {El::repeat, El::while_body, "this `repeat` has no body and repeats nothing"},
};

// The kind of the row of element that has named parameter param.
ValueKind KindWithParam(int32_t element, int32_t param) {
  for (int k = KindCmd; k <= KindMusic; k++) {
    const ElementRow* row = FindElementRow((ValueKind)k, element);
    for (int32_t p = 0; row && p < row->ParamCount; p++)
      if (row->Params[p].Id == param) return (ValueKind)k;
  }
  return KindNone;
}

std::string ConsequenceOf(int32_t element, int32_t param) {
  for (const Consequence& c : Consequences)
    if (c.Element == element && c.Param == param) return c.Runs;
  return std::string();
}

// An element that does for values of another kind what a comparison does
// for numbers.
struct KindInstead {
  int32_t Element;
  uint8_t Kind;
  int32_t Instead;
  const char* How;  // how the other element takes the place of the first
};
const KindInstead ComparisonsOfKinds[] = {
    {El::equal, KindText, El::text_equal, ""},
    {El::not_equal, KindText, El::text_equal, " under `not`"},
    {El::greater, KindText, El::text_greater, ""},
    {El::less, KindText, El::text_greater, ", its operands the other way round"},
    {El::equal, KindIcon, El::icon_equal, ""},
    {El::not_equal, KindIcon, El::icon_equal, " under `not`"},
    {El::equal, KindPicture, El::picture_equal, ""},
    {El::not_equal, KindPicture, El::picture_equal, " under `not`"},
    {El::equal, KindMap, El::map_equal, ""},
    {El::not_equal, KindMap, El::map_equal, " under `not`"},
    {El::equal, KindSprite, El::sprite_equal, ""},
    {El::not_equal, KindSprite, El::sprite_equal, " under `not`"},
    {El::equal, KindSound, El::sound_equal, ""},
    {El::not_equal, KindSound, El::sound_equal, " under `not`"},
    {El::equal, KindMusic, El::music_equal, ""},
    {El::not_equal, KindMusic, El::music_equal, " under `not`"},
};

// The elements that turn a value of one kind into one of another, where one
// is what such a value was meant for (a number where a text is shown).
struct Conversion {
  uint8_t From, To;
  int32_t With;
};
const Conversion Conversions[] = {{KindNum, KindText, El::text_number}};

// What to write instead where value, of another kind, stands where owner
// takes a value of kind: the element that compares values of its kind, or
// the one that converts it; empty when there is none.
std::string InsteadOf(int32_t value, ValueKind kind, int32_t owner) {
  for (const KindInstead& k : ComparisonsOfKinds)
    if (k.Element == owner && FindElementRow((ValueKind)k.Kind, value))
      return "; " + ElementCode(owner) + " compares numbers: compare `" + KindName(k.Kind) + "` values with " +
             ElementCode(k.Instead) + k.How;
  for (const Conversion& c : Conversions)
    if (c.To == kind && FindElementRow((ValueKind)c.From, value))
      return "; convert it with " + ElementCode(c.With);
  return std::string();
}

class Wording {
 public:
  Wording(const WatchedCompile& c, const WrittenProgram& w, MessageList& out)
      : Out(out), C(c), W(w), P(w.Tables[2]), MainLine(w.MainLine) {}
  void Run();
  std::string Conflict(const StepConflict& c) const;
  MessageList& Out;

 private:
  const WatchedCompile& C;
  const WrittenProgram& W;
  const std::vector<WrittenItem>& P;
  int MainLine;
  std::vector<bool> Folded;  // per report: told by the report of the item that took the value
  std::vector<std::pair<int32_t, int32_t>> Defaults;  // (item, report) of the defaults taken, by item
  std::vector<int32_t> Own;  // per PROGRAM item: the first report of its own switch or kind, or -1
  std::map<int32_t, std::string> Takes;  // per callee: the variables its arguments may name
  std::set<std::pair<int32_t, int32_t>> Missing;  // (item, parameter) of the conditions told missing
  // Per LOCAL item: the first PROGRAM item that names it, or -1; and per
  // PROGRAM item whether it is reported dropped and whether it is switched
  // off (FindNamings fills the three once).
  std::vector<int32_t> FirstNamer;
  std::vector<bool> ProgramReported, ProgramOff;
  // Per PROGRAM item: its last sibling before it that is not switched off,
  // or -1 (Run fills it); and the (element, parameter) pairs Gives has
  // answered, with the answer.
  std::vector<int32_t> PrevOn;
  mutable std::map<std::pair<int32_t, int32_t>, bool> Given;

  bool Valid(int32_t i) const { return i >= 0 && i < (int32_t)P.size(); }
  int Line(int32_t i) const { return Valid(i) ? P[i].Line : MainLine; }
  std::string Name(int32_t i) const;
  int32_t ListOwner(int32_t i) const;
  bool HasLaterChild(int32_t parent, int32_t c) const;
  std::string NumberOnLine(int32_t item) const;
  std::string DefaultTaken(const CompileReport& r) const;
  int32_t OwnReport(int32_t item) const;
  std::string NotOfKind(int32_t item, ValueKind kind) const;
  std::string Instead(int32_t item, ValueKind kind, int32_t owner) const;
  bool Gives(int32_t element, int32_t param) const;
  int32_t BesideParam(int32_t element, int32_t stray, ValueKind kind) const;
  std::string CalleeTakes(int32_t call);
  void MissingCondition(const CompileReport& r);
  void NotAParam(const CompileReport& r);
  void WhyNot(int32_t value, ValueKind kind, const std::string& role, const std::string& effect,
              int32_t holder, const std::string& holderEffect, const std::string& then = std::string());
  void Say(int32_t item, const std::string& what) { Out.Add(Line(item), what); }
  void Tell(int32_t k);
  void Unresolved(const CompileReport& r);
  void CallUnresolved(const CompileReport& r);
  void NotAnArgument(const CompileReport& r);
  void UnreadFields(int t, int32_t k, uint8_t read);
  void UnreadProgram();
  void UnreadDeclarations(int t);
  void UnreadFlags(int t);
  void SharedStorage();
  int32_t DefinitionNamedBy(int32_t item) const;
  bool Bodiless(int32_t definition) const;
  void FindNamings();
  int32_t FirstNaming(int32_t definition) const;
  std::string NamedBy(int32_t definition) const;
  void BodilessDefinitions();
  void UnrunDefinitions();
};

std::string Wording::Name(int32_t i) const {
  if (!Valid(i)) return "the entry call";
  return P[i].Ref().empty() ? ElementCode(P[i].ElementId) : Quoted(P[i].Ref());
}

// A declaration by its label, else by its element.
std::string DeclarationName(const WrittenItem& d) {
  return d.Label.empty() ? ElementCode(d.ElementId) : Quoted(d.Label);
}

// The item whose operand list i stands in: groups are passed through.
int32_t Wording::ListOwner(int32_t i) const {
  int32_t p = Valid(i) ? P[i].Parent : -1;
  while (p >= 0 && P[p].ElementId == El::group) p = P[p].Parent;
  return p;
}

// The characters of the number literal parts that item's own line wrote
// under it, in item order: "12" for `sprite0_x 12`.
std::string Wording::NumberOnLine(int32_t item) const {
  std::string number;
  for (int32_t k = item + 1; k < P[item].End && k < (int32_t)P.size(); k = P[k].End)
    if (P[k].Line == P[item].Line && NumberLiteralChar(P[k].ElementId)) number += NumberLiteralChar(P[k].ElementId);
  return number;
}

// For a named parameter of r.Item that gave no value: what the element now
// runs with when it takes the parameter's default, else empty.
std::string Wording::DefaultTaken(const CompileReport& r) const {
  std::vector<std::pair<int32_t, int32_t>>::const_iterator at =
      std::lower_bound(Defaults.begin(), Defaults.end(), std::make_pair(r.Item, (int32_t)-1));
  for (; at != Defaults.end() && at->first == r.Item; ++at) {
    const CompileReport& d = C.Reports[at->second];
    const ElementRow* row = FindElementRow(d.Kind, P[r.Item].ElementId);
    if (!row || d.Detail < 0 || d.Detail >= row->ParamCount) continue;
    const NamedParam& p = row->Params[d.Detail];
    if (p.Id != P[r.Other].ElementId) continue;
    std::string runs = ConsequenceOf(P[r.Item].ElementId, p.Id);
    return "; " + Name(r.Item) + " runs as if " + ElementCode(p.Id) + " were " + DefaultValue(p) + ", its default" +
           (runs.empty() ? "" : ": " + runs);
  }
  return std::string();
}

bool Wording::HasLaterChild(int32_t parent, int32_t c) const {
  for (int32_t k = P[c].End; k < P[parent].End; k = P[k].End)
    if (!P[k].SwitchedOff) return true;
  return false;
}

// The report of item's own switch or kind, or -1.
int32_t Wording::OwnReport(int32_t item) const {
  return Valid(item) ? Own[item] : -1;
}

// "`x` is not a `text` value" (or a command), naming the elements that take
// it as a named parameter when it is one.
std::string Wording::NotOfKind(int32_t item, ValueKind kind) const {
  std::string what = Name(item) + (kind == KindCmd ? " is not a command" : " is not a `" + KindName(kind) + "` value");
  std::string owners = ParamOwners(P[item].ElementId);
  return owners.empty() ? what : what + " but a named parameter of " + owners;
}

// What to write instead of item, of another kind than kind, where owner
// (an item, or -1) takes it; empty for a named parameter or none.
std::string Wording::Instead(int32_t item, ValueKind kind, int32_t owner) const {
  if (!ParamOwners(P[item].ElementId).empty()) return std::string();
  return InsteadOf(P[item].ElementId, kind, Valid(owner) ? P[owner].ElementId : -1);
}

// A value taken by holder that did not compile: at the value's line when it
// is switched off or of another kind (that report folded in), else at the
// holder's line.
void Wording::WhyNot(int32_t value, ValueKind kind, const std::string& role, const std::string& effect,
                     int32_t holder, const std::string& holderEffect, const std::string& then) {
  int32_t own = OwnReport(value);
  if (own >= 0) {
    Folded[own] = true;
    bool off = C.Reports[own].Note == NoteSwitchedOff;
    std::string what = off ? Name(value) + " is switched off" : NotOfKind(value, kind);
    Out.Add(Line(value), what + " (" + role + "): " + effect + then + (off ? "" : Instead(value, kind, holder)));
    return;
  }
  Say(holder, holderEffect + " " + Name(value) + " (line " + std::to_string(Line(value)) +
                  "), which does not compile" + then);
}

void Wording::Unresolved(const CompileReport& r) {
  std::string n = Name(r.Item);
  switch (r.Detail) {
    case RefNoDeclaration:
      Say(r.Item, P[r.Item].Ref().empty()
                      ? n + " refers to a variable or list and names none (`@label`): dropped"
                      : n + " names no declaration of a variable or list: dropped");
      break;
    case RefOtherFrame:
      Say(r.Item, n + " is a local of another function than the one this body runs in: dropped");
      break;
    case RefNoStorage:
      if (P[r.Item].DeclaredBare)
        Say(r.Item, n + " names a variable declared without a value (line " +
                        std::to_string(P[r.Item].DeclarationLine) +
                        "), which has an entry only in a global list of two or more elements: give it one (`= LABEL`); dropped");
      else
        Say(r.Item, n + " names a declaration that holds no value of its kind: dropped");
      break;
    case RefNoList: Say(r.Item, n + " is no item of a list: dropped"); break;
    default: Say(r.Item, n + " takes no place in its function's frame: dropped"); break;
  }
}

void Wording::CallUnresolved(const CompileReport& r) {
  std::string n = Name(r.Item);
  switch (r.Detail) {
    case CallNoDeclaration:
      Say(r.Item, n + " calls a function and names no function declaration (`@label`): dropped");
      break;
    case CallNoBody:
      // A definition written without a body is told once, at its own line.
      if (!Bodiless(DefinitionNamedBy(r.Item))) Say(r.Item, n + " names a function definition without a body: dropped");
      break;
    case CallNested: Say(r.Item, n + " names a definition nested in another one: dropped"); break;
    case CallNoResult:
      Say(r.Item, n + " as a `" + KindName(r.Kind) + "` value needs a `" + KindName(r.Kind) +
                      "` in the first oparam of its definition, which has none: dropped");
      break;
    case CallLocalAsValue:
      Say(r.Item, n + " is a function of this body's own definition, which runs only as a command: dropped");
      break;
    default: {
      // A definition named where its declaration is meant: a call runs a
      // definition through the GLOBAL declaration that names it.
      const std::string& declaration = P[r.Item].CalledAs;
      std::string definition = P[r.Item].Ref().empty() ? "LABEL" : Shown(P[r.Item].Ref().substr(1));
      Say(r.Item, n + " is a function of another definition than the one this body runs in: dropped; " +
                      (declaration.empty() ? "declare the function under `global` (`NAME: function -> " +
                                                 definition + "`) and call the declaration"
                                           : "call its declaration, `@" + declaration + "`"));
      break;
    }
  }
}

// The variables of the definition call names, which its arguments may
// name: "which takes `@a`, `@b`"; kept per definition.
std::string Wording::CalleeTakes(int32_t call) {
  int32_t callee = Valid(call) ? P[call].Callee : -1;
  const std::vector<WrittenItem>& local = W.Tables[1];
  if (callee < 0 || callee >= (int32_t)local.size()) return std::string();
  std::map<int32_t, std::string>::const_iterator known = Takes.find(callee);
  if (known != Takes.end()) return known->second;
  std::vector<std::string> names;
  for (int32_t k = callee + 1; k < local[callee].End && k < (int32_t)local.size(); k++)
    if (!local[k].Label.empty() && VariableKindOf(local[k].ElementId) != KindNone) names.push_back("@" + local[k].Label);
  return Takes[callee] = names.empty() ? ", whose definition has no variables" : ", which takes " + ListedNames(names);
}

void Wording::NotAnArgument(const CompileReport& r) {
  std::string f = Name(r.Item), a = Name(r.Other);
  switch (r.Detail) {
    case ArgNoParameter:
      Say(r.Other, a + " is no parameter of " + f + CalleeTakes(r.Item) +
                       " (an argument is `@parameter` of its definition holding the value): ignored");
      break;
    case ArgEmpty: Say(r.Other, "the argument " + a + " of " + f + " holds no value: ignored"); break;
    case ArgRepeated: Say(r.Other, "the argument " + a + " of " + f + " is given again: ignored"); break;
    case ArgListMember:
      Say(r.Other, a + " belongs to a list of more than one element and takes no argument: ignored");
      break;
    default: Say(r.Other, f + " runs in the caller's frame and takes no argument: " + a + " is ignored"); break;
  }
}

// Whether element has a child of its named parameter param that is not
// switched off.
bool Wording::Gives(int32_t element, int32_t param) const {
  std::pair<std::map<std::pair<int32_t, int32_t>, bool>::iterator, bool> at = Given.insert({{element, param}, false});
  if (!at.second) return at.first->second;
  for (int32_t k = element + 1; k < P[element].End && k < (int32_t)P.size(); k = P[k].End > k ? P[k].End : k + 1)
    if (P[k].ElementId == param && !P[k].SwitchedOff) return at.first->second = true;
  return false;
}

// The named parameter of element that stands just before stray (a child it
// passes over) and holds no value, when its kind takes stray: the lines
// meant for it stand beside it instead of under it. -1 when there is none.
int32_t Wording::BesideParam(int32_t element, int32_t stray, ValueKind kind) const {
  const ElementRow* row = FindElementRow(kind, P[element].ElementId);
  int32_t before = -1;
  if (Valid(stray) && P[stray].Parent == element && stray < (int32_t)PrevOn.size())
    before = PrevOn[stray];
  else
    for (int32_t k = element + 1; k < stray && k < (int32_t)P.size(); k = P[k].End > k ? P[k].End : k + 1)
      if (!P[k].SwitchedOff) before = k;
  if (!row || before < 0 || P[before].End > before + 1) return -1;
  for (int32_t p = 0; p < row->ParamCount; p++)
    if (row->Params[p].Id == P[stray].ElementId) return -1;  // a parameter itself
  for (int32_t p = 0; p < row->ParamCount; p++) {
    const NamedParam& param = row->Params[p];
    if (param.Id != P[before].ElementId) continue;
    ValueKind takes = param.Kind == KindCommands ? KindCmd : (ValueKind)param.Kind;
    return FindElementRow(takes, P[stray].ElementId) ? before : -1;
  }
  return -1;
}

// A condition that no item gives, where that decides what runs (an `if`
// that always runs `then`): the element runs with its default.
void Wording::MissingCondition(const CompileReport& r) {
  const ElementRow* row = Valid(r.Item) ? FindElementRow(r.Kind, P[r.Item].ElementId) : nullptr;
  if (!row || r.Detail < 0 || r.Detail >= row->ParamCount) return;
  const NamedParam& p = row->Params[r.Detail];
  std::string runs = ConsequenceOf(P[r.Item].ElementId, p.Id);
  if (p.Kind != KindBool || runs.empty() || Gives(r.Item, p.Id) || !Missing.insert({r.Item, p.Id}).second) return;
  Say(r.Item, Name(r.Item) + " has no " + ElementCode(p.Id) + ": it runs as if " + ElementCode(p.Id) + " were " +
                  DefaultValue(p) + ", its default: " + runs);
}

// A child that is no named parameter of the element: where a body of the
// element would take it, it was meant to stand under that body.
void Wording::NotAParam(const CompileReport& r) {
  std::string n = Name(r.Item);
  int32_t beside = BesideParam(r.Item, r.Other, r.Kind);
  if (beside >= 0) {
    Say(r.Other, Name(r.Other) + " stands beside " + Name(beside) + " (line " + std::to_string(Line(beside)) +
                     "), not under it: " + Name(beside) + " holds nothing and " + Name(r.Other) +
                     " is ignored; indent it under " + Name(beside));
    return;
  }
  std::string takes;
  const ElementRow* row = FindElementRow(r.Kind, P[r.Item].ElementId);
  const NamedParam* body = nullptr;
  for (int32_t p = 0; row && p < row->ParamCount; p++) {
    takes += (p ? ", " : "") + ElementCode(row->Params[p].Id);
    if (!body && row->Params[p].Kind == KindCommands) body = &row->Params[p];
  }
  std::string owners = ParamOwners(P[r.Other].ElementId);
  std::string what = Name(r.Other) + " is no named parameter of " + n +
                     (owners.empty() ? "" : " (it is one of " + owners + ")") + ", which takes " + takes + ": ignored";
  // A command beside the body it was meant for.
  if (body && owners.empty() && FindElementRow(KindCmd, P[r.Other].ElementId)) {
    std::string runs = Gives(r.Item, body->Id) ? std::string() : ConsequenceOf(P[r.Item].ElementId, body->Id);
    what += "; indent it under " + ElementCode(body->Id) + (runs.empty() ? "" : ", without which " + runs);
  }
  Say(r.Other, what);
}

void Wording::Tell(int32_t k) {
  const CompileReport& r = C.Reports[k];
  std::string n = Name(r.Item);
  switch (r.Note) {
    case NoteSwitchedOff: break;  // as written; told where it drops what takes it
    case NoteNoRow: {
      std::string what = NotOfKind(r.Item, r.Kind);
      int32_t owner = ListOwner(r.Item);
      if (r.Kind == KindCmd || owner < 0)
        Say(r.Item, what + ": dropped");
      else
        Say(r.Item,
            what + " (an operand of " + Name(owner) + "): dropped from them" + Instead(r.Item, r.Kind, owner));
      break;
    }
    case NoteNoOperand:
      Say(r.Item, n + (r.Detail == RoleAssigned ? " as a command assigns one `" : " takes one `") +
                      KindName(r.Kind) + "` operand and has none: dropped");
      break;
    case NoteOperandDropped:
      if (r.Detail == RoleAssigned)
        WhyNot(r.Other, r.Kind, "the value assigned to " + n, "dropped, and the assignment with it", r.Item,
               "the assignment to " + n + " is dropped with its value");
      else
        WhyNot(r.Other, r.Kind, "the operand of " + n, "dropped, and " + n + " with it", r.Item,
               n + " is dropped with its operand");
      break;
    case NoteOptionalDropped:
      WhyNot(r.Other, r.Kind, "the operand of " + n, "dropped; " + n + " runs without it", r.Item,
             n + " runs without its operand");
      break;
    case NoteExtraChildren: {
      std::string takes = r.Detail == 0 ? " takes no operand: " : " takes one operand: ";
      std::string what = n + takes + Name(r.Other) +
                         (HasLaterChild(r.Item, r.Other) ? " and what follows are ignored" : " is ignored");
      // A number written on the element's line: its digits are its children.
      if (P[r.Other].Line == P[r.Item].Line && NumberLiteralChar(P[r.Other].ElementId))
        what += ": a number on an element's line becomes its digits, each an operand; write " +
                Quoted("num " + NumberOnLine(r.Item)) + " on a line of its own below";
      Say(r.Other, what);
      break;
    }
    case NoteNoOperands:
      Say(r.Item, n + " has no `" + KindName(r.Kind) + "` operand that compiles: dropped");
      break;
    case NoteUnresolved: Unresolved(r); break;
    case NoteCallUnresolved: CallUnresolved(r); break;
    case NoteNotAParam: NotAParam(r); break;
    case NoteParamEmpty: {
      // Told by the line after it, when that one was meant to stand under it.
      int32_t next = Valid(r.Other) && P[r.Other].End < P[r.Item].End ? P[r.Other].End : -1;
      if (next >= 0 && !P[next].SwitchedOff &&
          BesideParam(r.Item, next, KindWithParam(P[r.Item].ElementId, P[r.Other].ElementId)) == r.Other)
        break;
      Say(r.Other, Name(r.Other) + " holds no value: ignored" + DefaultTaken(r));
      break;
    }
    case NoteParamRepeated: Say(r.Other, Name(r.Other) + " is given again: ignored"); break;
    case NoteParamDropped:
      WhyNot(r.Other + 1, r.Kind, "the value of " + Name(r.Other) + " of " + n, "ignored", r.Other,
             Name(r.Other) + " of " + n + " is ignored with its value", DefaultTaken(r));
      break;
    case NoteNotAnArgument: NotAnArgument(r); break;
    case NoteArgumentDropped:
      WhyNot(r.Other + 1, r.Kind, "the argument " + Name(r.Other) + " of " + n,
             "the parameter keeps its initial value", r.Other,
             "the argument " + Name(r.Other) + " of " + n + " is ignored with its value");
      break;
    case NoteNoSelector: Say(r.Item, n + " has no `case_expr` whose value compiles: dropped"); break;
    case NoteSelectorNoKind:
      if (r.Detail == 0)
        Say(r.Other, "the value of `case_expr` is of no kind: ignored");
      else
        WhyNot(r.Other + 1, KindNone, "the value of `case_expr`", "ignored", r.Other, "`case_expr` is ignored with its value");
      break;
    case NoteValueOutsideBranch:
      Say(r.Other, "`case_equ` stands in a group: `case_on` takes its values only among its own children: ignored");
      break;
    case NoteNotALiteralPart:
      // The literal reads its parts at every depth: those inside count.
      Say(r.Other, Name(r.Other) + " is no digit, sign, point or exponent of the number " + n +
                       (r.Detail ? ": it adds nothing, but the digits, signs, points and exponents inside it count"
                                 : ": ignored"));
      break;
    case NoteSelectorIgnored:
      Say(r.Other, n + " compares with its first `case_expr` that compiles: this one is ignored");
      break;
    case NoteNotACasePart:
      Say(r.Other, Name(r.Other) + " is no part of " + n + " (`case_expr`, `case_on`, `default`): ignored");
      break;
    case NoteCaseValueDropped:
      WhyNot(r.Other + 1, r.Kind, "a value of `case_on`", "dropped", r.Other, "`case_equ` is dropped with its value");
      break;
    case NoteParamDefault: MissingCondition(r); break;  // other defaults: told with the item that gave no value
    case NoteNoMain: break;  // nothing written is dropped; the listing shows no entry call
    case NoteCallTarget: {
      int32_t step = r.Detail;
      int32_t item = step >= 0 && step < (int32_t)C.StepItems.size() ? C.StepItems[step] : -1;
      Say(item, Name(item) + " calls a body that is no top-level function body: the engine refuses the image");
      break;
    }
  }
}

// Per item: whether it or an item around it is switched off. A PROGRAM item
// is where it is written so (the compile looks at the flag of each item it
// takes, and reports where that drops one); a declaration only where the
// engine read its flag (reads, its table's read bits): a list, a digit.
std::vector<bool> SwitchedOffAround(const std::vector<WrittenItem>& items,
                                    const std::vector<uint8_t>* reads = nullptr) {
  std::vector<bool> off(items.size());
  for (size_t k = 0; k < items.size(); k++) {
    int32_t p = items[k].Parent;
    bool looked = !reads || (k < reads->size() && ((*reads)[k] & ReadOff));
    off[k] = (items[k].SwitchedOff && looked) || (p >= 0 && p < (int32_t)k && off[p]);
  }
  return off;
}

// The switched-off flags as the line wrote them.
std::string OffWords(uint32_t flags) {
  std::string off = flags & 0x10 ? "`off`" : "";
  if (flags & 0x80) off += (off.empty() ? "" : " and ") + std::string("`off80`");
  return off;
}

// A field as the warning quotes it: a text as written, anything else in
// backquotes; a long one cut.
std::string QuotedField(const std::string& f, WrittenField which) {
  return which == WrittenText ? Shown(f) : Quoted(f);
}

// The fields item k of table t wrote that the engine did not read.
void Wording::UnreadFields(int t, int32_t k, uint8_t read) {
  const WrittenItem& item = W.Tables[t][k];
  static const char* const takes[WrittenFieldCount] = {" takes no reference: ", " takes no value of its own: ",
                                                       " takes no text of its own: ", " takes no icon of its own: "};
  for (int f = 0; f < WrittenFieldCount; f++) {
    if (item.Fields[f].empty() || (read & (1 << f))) continue;
    std::string name = t != 2 ? DeclarationName(item) : f == WrittenRef ? ElementCode(item.ElementId) : Name(k);
    std::string what = name + takes[f] +
                       QuotedField(item.Fields[f], (WrittenField)f) + " is ignored";
    if (t == 0 && f == WrittenText && item.ElementId == El::function)
      what += " (only the declaration of the main function gives the window its caption)";
    Out.Add(item.Line, what);
  }
}

// The fields of the PROGRAM items the compile takes (those no report drops
// or passes over, not switched off) that it did not read.
void Wording::UnreadProgram() {
  const std::vector<uint8_t>& reads = C.Reads[2];
  if (reads.size() != P.size()) return;
  std::vector<bool> reported = ReportedProgramItems(C, P), off = SwitchedOffAround(P);
  for (int32_t k = 0; k < (int32_t)P.size(); k++)
    if (!reported[k] && !off[k] && !P[k].Raw) UnreadFields(2, k, reads[k]);
}

// The declarations of table t (GLOBAL or LOCAL): a child the engine reads
// nothing of, nor of anything inside it (told once, for its subtree), and
// the fields of the others that it does not read. Of one it reads no field
// of (a variable nothing refers to), the fields that a reference to it would
// not read either.
void Wording::UnreadDeclarations(int t) {
  const std::vector<WrittenItem>& d = W.Tables[t];
  const std::vector<uint8_t>& reads = C.Reads[t];
  const std::vector<uint8_t>& uses = C.UseReads[t];
  if (reads.size() != d.size() || uses.size() != d.size()) return;
  std::vector<bool> off = SwitchedOffAround(d, &reads), holds(d.size());
  for (int32_t k = (int32_t)d.size() - 1; k >= 0; k--) {
    holds[k] = holds[k] || reads[k] != 0;
    if (d[k].Parent >= 0 && d[k].Parent < k) holds[d[k].Parent] = holds[d[k].Parent] || holds[k];
  }
  int32_t numberTold = -1;  // the parent whose line's number was told
  std::set<std::pair<int32_t, int32_t>> held;  // (parent, element) of the children read so far
  for (int32_t k = 0; k < (int32_t)d.size();) {
    const WrittenItem& item = d[k];
    int32_t p = item.Parent, next = item.End > k ? item.End : k + 1;
    if (p >= 0 && holds[k]) held.insert({p, item.ElementId});
    if (off[k]) {
      k = next;
      continue;
    }
    if (p < 0 || holds[k] || item.Raw) {
      if (!item.Raw) UnreadFields(t, k, reads[k] | uses[k]);
      k++;
      continue;
    }
    if (item.Line == d[p].Line && NumberLiteralChar(item.ElementId)) {
      // The digits of a number on the parent's own line, told together.
      if (numberTold != p) {
        std::string number;
        for (int32_t c = p + 1; c < d[p].End; c = d[c].End > c ? d[c].End : c + 1)
          if (d[c].Line == d[p].Line && NumberLiteralChar(d[c].ElementId) && !holds[c])
            number += NumberLiteralChar(d[c].ElementId);
        Out.Add(item.Line, DeclarationName(d[p]) + " reads no digits: the number " + Quoted(number) +
                               " written on its line is ignored");
        numberTold = p;
      }
    } else {
      bool again = held.count({p, item.ElementId}) > 0;
      Out.Add(item.Line, again ? DeclarationName(item) + " under " + DeclarationName(d[p]) + " is given again: ignored"
                               : "the engine reads nothing of " + DeclarationName(item) + " under " +
                                     DeclarationName(d[p]) + ": ignored");
    }
    k = next;
  }
}

// The switched-off flags of the declarations of table t that the engine
// never looks at: the item stays in the program, and is warned about as any
// other item.
void Wording::UnreadFlags(int t) {
  const std::vector<WrittenItem>& d = W.Tables[t];
  const std::vector<uint8_t>& reads = C.Reads[t];
  if (reads.size() != d.size()) return;
  std::vector<bool> off = SwitchedOffAround(d, &reads);
  for (size_t k = 0; k < d.size(); k++) {
    int32_t p = d[k].Parent;
    if (!d[k].OffFlags || d[k].Raw || (reads[k] & ReadOff) || (p >= 0 && off[p])) continue;
    Out.Add(d[k].Line, OffWords(d[k].OffFlags) + " on " + DeclarationName(d[k]) +
                                  " is ignored: the engine does not look at it on a declaration or definition, "
                                  "which stays in the program; remove it");
  }
}

// Global variables whose references use one entry of their kind's list: a
// second declared from the same constant is that storage again.
void Wording::SharedStorage() {
  const std::vector<WrittenItem>& g = W.Tables[0];
  if (C.GlobalStorage.size() != g.size() || C.Reads[0].size() != g.size()) return;
  std::vector<bool> off = SwitchedOffAround(g, &C.Reads[0]);
  std::map<std::pair<int32_t, int32_t>, int32_t> first;  // (table, entry): the first declaration
  for (int32_t k = 0; k < (int32_t)g.size(); k++) {
    ValueKind kind = VariableKindOf(g[k].ElementId);
    if (kind == KindNone || g[k].Raw || off[k] || C.GlobalStorage[k] < 0) continue;
    std::pair<std::map<std::pair<int32_t, int32_t>, int32_t>::iterator, bool> at =
        first.insert({{ValueKindTable(kind), C.GlobalStorage[k]}, k});
    if (at.second) continue;
    const WrittenItem& a = g[at.first->second];
    std::string value = g[k].Fields[WrittenData].empty() ? "its value" : Quoted(g[k].Fields[WrittenData]);
    Out.Add(g[k].Line, DeclarationName(g[k]) + " (" + value + ") is declared from the same constant as " +
                                  DeclarationName(a) + " (line " + std::to_string(a.Line) +
                                  "): the two share one storage, so assigning either changes both; declare one "
                                  "variable, or give each a constant of its own");
  }
}

// The LOCAL item that PROGRAM item `item` names, itself or through the
// GLOBAL declaration that names it (`-> label`); -1 for none.
int32_t Wording::DefinitionNamedBy(int32_t item) const {
  const std::vector<WrittenItem>& g = W.Tables[0];
  if (!Valid(item)) return -1;
  const WrittenItem& r = P[item];
  if (r.DeclarationTable == 1) return r.Declaration;
  if (r.DeclarationTable != 0 || r.Declaration < 0 || r.Declaration >= (int32_t)g.size()) return -1;
  return g[r.Declaration].DataTable == DataLocal ? g[r.Declaration].DataIndex : -1;
}

// Whether LOCAL item d is a definition written without a body.
bool Wording::Bodiless(int32_t d) const {
  const std::vector<WrittenItem>& local = W.Tables[1];
  if (d < 0 || d >= (int32_t)local.size()) return false;
  const WrittenItem& f = local[d];
  return f.ElementId == El::function && !f.Raw && f.DataTable == DataNone && f.DataIndex == -1;
}

// The first PROGRAM item that names each definition, in one walk of the
// program, with what NamedBy tells of it.
void Wording::FindNamings() {
  FirstNamer.assign(W.Tables[1].size(), -1);
  for (int32_t k = 0; k < (int32_t)P.size(); k++) {
    int32_t d = DefinitionNamedBy(k);
    if (d >= 0 && d < (int32_t)FirstNamer.size() && FirstNamer[d] < 0) FirstNamer[d] = k;
  }
  ProgramReported = ReportedProgramItems(C, P);
  ProgramOff = SwitchedOffAround(P);
}

// The first PROGRAM item that names LOCAL item `definition`, or -1.
int32_t Wording::FirstNaming(int32_t definition) const {
  return definition >= 0 && definition < (int32_t)FirstNamer.size() ? FirstNamer[definition] : -1;
}

// The PROGRAM item that names LOCAL item `definition` and does not run it:
// "; `@f` (line N) names it, and ...", or empty.
std::string Wording::NamedBy(int32_t definition) const {
  int32_t k = FirstNaming(definition);
  if (k < 0) return std::string();
  std::string why = ProgramOff[k] ? "is switched off" : ProgramReported[k] ? "does not compile" : "does not run it";
  return "; " + Name(k) + " (line " + std::to_string(P[k].Line) + ") names it and " + why;
}

// The definitions written without a body that something would run: the
// first under `local`, which the engine runs as the main function (it then
// runs the first body outside any call), and one a call names (a call of it
// compiles to nothing). Told at the definition, not at its calls.
void Wording::BodilessDefinitions() {
  const std::vector<WrittenItem>& local = W.Tables[1];
  if (C.Reads[1].size() != local.size()) return;
  std::vector<bool> off = SwitchedOffAround(local, &C.Reads[1]);
  for (int32_t k = 0; k < (int32_t)local.size(); k++) {
    if (!Bodiless(k) || off[k]) continue;
    std::string what = "the definition " + DeclarationName(local[k]) +
                       " names no function body: write `-> NAME`, NAME a function body under `program`";
    int32_t call = FirstNaming(k);
    if (k == 0 && !C.Bodies.empty())
      what += "; it is the first item under `local`, the main function, and without a body the engine runs " +
              FirstBodyRun(C, W);
    else if (call >= 0)
      what += "; a call of it compiles to nothing (" + Name(call) + ", line " + std::to_string(P[call].Line) + ")";
    else
      continue;
    Out.Add(local[k].Line, what);
  }
}

// The definitions under `local` that no call runs, the main function aside,
// with what the engine runs instead and the item that names one and does not
// run it.
void Wording::UnrunDefinitions() {
  const std::vector<WrittenItem>& local = W.Tables[1];
  if (C.Reads[1].size() != local.size()) return;
  std::vector<bool> run(local.size()), off = SwitchedOffAround(local, &C.Reads[1]);
  // A call runs its definition while its call step stands as the call's.
  for (const DefinitionCall& c : C.Calls)
    if (c.Definition >= 0 && c.Definition < (int32_t)local.size() && c.Step >= 0 &&
        c.Step < (int32_t)C.StepItems.size() && C.StepItems[c.Step] == c.Call)
      run[c.Definition] = true;
  std::string main = C.EntryCompiled ? "the engine runs " + DeclarationName(local[0]) + " (line " +
                                           std::to_string(local[0].Line) +
                                           "), the first item under `local`, as the main function"
                                     : "the engine runs no main function (the first item under `local` is no "
                                       "definition with a body) but " + FirstBodyRun(C, W);
  for (size_t k = 0; k < local.size(); k++)
    if (local[k].DefinesBody && !run[k] && !off[k])
      Out.Add(local[k].Line, "nothing runs the definition " + DeclarationName(local[k]) +
                                 ": no call that compiles names it, and " + main + NamedBy((int32_t)k));
}

void Wording::Run() {
  Folded.assign(C.Reports.size(), false);
  Own.assign(P.size(), -1);
  PrevOn.assign(P.size(), -1);
  std::vector<int32_t> lastOn(P.size() + 1, -1);  // per parent (+1: the top level)
  for (int32_t k = 0; k < (int32_t)P.size(); k++) {
    int32_t p = P[k].Parent;
    if (p < -1 || p >= k) continue;
    PrevOn[k] = lastOn[p + 1];
    if (!P[k].SwitchedOff) lastOn[p + 1] = k;
  }
  for (size_t k = C.Reports.size(); k-- > 0;) {
    const CompileReport& r = C.Reports[k];
    if (r.Note == NoteParamDefault) Defaults.push_back({r.Item, (int32_t)k});
    if ((r.Note == NoteSwitchedOff || r.Note == NoteNoRow) && Valid(r.Item)) Own[r.Item] = (int32_t)k;
  }
  std::sort(Defaults.begin(), Defaults.end());
  // The takers first, so the values they fold are known before their turn.
  for (size_t k = 0; k < C.Reports.size(); k++)
    if (C.Reports[k].Note != NoteSwitchedOff && C.Reports[k].Note != NoteNoRow) Tell((int32_t)k);
  for (size_t k = 0; k < C.Reports.size(); k++)
    if (!Folded[k] && C.Reports[k].Note == NoteNoRow) Tell((int32_t)k);
  UnreadProgram();
  UnreadDeclarations(0);
  UnreadDeclarations(1);
  UnreadFlags(0);
  UnreadFlags(1);
  SharedStorage();
  FindNamings();
  BodilessDefinitions();
  UnrunDefinitions();
}

std::string Wording::Conflict(const StepConflict& c) const {
  return "line " + std::to_string(Line(c.Item)) + ": internal error: step " + std::to_string(c.Step) +
         " comes from " + Name(c.Item) +
         ", which the compiler reports it drops or passes over (or an item around it)";
}

}  // namespace

std::vector<bool> ReportedProgramItems(const WatchedCompile& compile, const std::vector<WrittenItem>& program) {
  std::vector<int32_t> ends, marks(program.size() + 1, 0);
  for (const WrittenItem& item : program) ends.push_back(item.End);
  for (const CompileReport& r : compile.Reports) {
    int32_t first, end;
    ReportedItems(r, ends, first, end);
    if (end > first) marks[first]++, marks[end]--;
  }
  std::vector<bool> reported(program.size());
  int32_t open = 0;
  for (size_t k = 0; k < program.size(); k++) reported[k] = (open += marks[k]) > 0;
  return reported;
}

std::string CompileConflict(const WatchedCompile& compile, const WrittenProgram& written) {
  if (compile.Conflicts.empty()) return std::string();
  MessageList none;
  return Wording(compile, written, none).Conflict(compile.Conflicts[0]);
}

void CompileWarnings(const WatchedCompile& compile, const WrittenProgram& written, MessageList& out) {
  uint64_t before = out.Count();
  Wording(compile, written, out).Run();
  if (compile.Checked && !compile.Accepted && out.Count() == before)
    out.Add(written.MainLine, "the engine refuses the image when it compiles it");
}

namespace {

// What a field read as the records of table `as` holds, in a user's words.
std::string TableWords(int32_t table) {
  switch (table) {
    case TableReal: return "a number";
    case TableText: return "a text";
    case TableBool: return "a logic value";
    case TablePicture: return "a picture";
    case TableBackgrnd: return "a background";
    case TableMap: return "a map";
    case TableSprite: return "a sprite";
    case TableSound: return "a sound";
    case TableMusic: return "a music";
    case TableLocal: return "a function definition";
    case TableProgram: return "a function body";
    default: return "no value";
  }
}

// What to write for a value read as the records of table `as`.
std::string WriteFor(int32_t table) {
  switch (table) {
    case TableReal: return "`= 0`";
    case TableText: return "`= \"\"`";
    case TableBool: return "`= false`";
    case TableLocal: return "`-> NAME`, NAME a definition under `local`";
    case TableProgram: return "`-> NAME`, NAME a function body under `program`";
    case TablePicture: return "`= NAME`, NAME a `picture` constant";
    case TableBackgrnd: return "`= NAME`, NAME a `background` constant";
    case TableMap: return "`= NAME`, NAME a `map` constant";
    case TableSprite: return "`= NAME`, NAME a `sprite` constant";
    case TableSound: return "`= NAME`, NAME a `sound` constant";
    case TableMusic: return "`= NAME`, NAME a `music` constant";
    default: return "nothing";
  }
}

// The first table of mask (ReadAsBit) other than `own`, else NoTable when
// every read found no storage; -2 when the reads take it as `own` or none
// was made. A read that finds no storage is passed over where another takes
// the index as a table's.
int32_t OtherTableRead(uint32_t mask, int32_t own) {
  for (int32_t table = 0; table < ImageTableCount; table++)
    if (table != own && (mask & ReadAsBit((int8_t)table))) return table;
  return mask == ReadAsBit(NoTable) ? NoTable : -2;
}

// The nearest item around item k that is a sprite variable, or -1.
int32_t SpriteAround(const std::vector<WrittenItem>& items, int32_t k) {
  for (int32_t p = items[k].Parent; p >= 0 && p < k; p = items[p].Parent)
    if (items[p].ElementId == El::sprite) return p;
  return -1;
}

// Item k of table t whose DataIndex was read as `as`, another table than the
// one it holds: by the load or the compile, else only by what a reference of
// its own element would read (byReference).
std::string ReadAsOther(int t, int32_t k, const WrittenItem& d, int32_t as, bool byReference) {
  const std::string& field = d.Fields[WrittenData];
  std::string written = field.empty() ? "the value its declaration gives it without `=` is " + TableWords(d.DataTable)
                        : field[0] == '-' ? Quoted(field) + " names " + TableWords(d.DataTable)
                                          : Quoted(field) + " is " + TableWords(d.DataTable);
  std::string name = DeclarationName(d);
  if (as == NoTable)
    return name + " takes no value: the engine keeps no storage for " + ElementCode(d.ElementId) + ", and " +
           written + "; remove it";
  std::string reads = byReference ? "a reference to it, as " + ElementCode(d.ElementId) + ", reads its value as "
                                  : "the engine reads its value as ";
  std::string what = name + " takes " + TableWords(as) + " (" + WriteFor(as) + "): " + reads + TableWords(as) +
                     ", and " + written;
  if (t == 1 && k == 0 && as == TableProgram && d.ElementId != El::function)
    what += "; the engine runs the first item under `local` as the main function: put the main function's "
            "definition first";
  return what;
}

// Item k, lent storage of table `lent`, read as `as`.
std::string LentReadAsOther(const std::vector<WrittenItem>& items, int32_t k, int32_t lent, int32_t as) {
  const WrittenItem& d = items[k];
  std::string name = DeclarationName(d), element = ElementCode(d.ElementId);
  int32_t sprite = SpriteAround(items, k);
  if (sprite < 0)
    return name + " reads the storage the engine lends it, " + TableWords(lent) + ", as " + TableWords(as);
  return name + " stands under the sprite variable " + DeclarationName(items[sprite]) + " (line " +
         std::to_string(items[sprite].Line) + "), whose storage the engine lends every item under it: as " + element +
         ", it reads that sprite as " + TableWords(as) + "; declare " + name + " outside " +
         DeclarationName(items[sprite]) + ", or as a property of it (`sprite_x`, `sprite_y`, ...)";
}

}  // namespace

std::vector<std::pair<int, std::string>> ReadAsRefusals(const WatchedCompile& compile, const WrittenProgram& written) {
  std::vector<std::pair<int, std::string>> out;
  for (int t = 0; t < 3; t++) {
    const std::vector<WrittenItem>& items = written.Tables[t];
    size_t n = items.size();
    if (compile.DataAs[t].size() != n || compile.LentAs[t].size() != n || compile.LentTables[t].size() != n ||
        (t < 2 && (compile.UseDataAs[t].size() != n || compile.UseLentAs[t].size() != n)))
      continue;
    for (int32_t k = 0; k < (int32_t)n; k++) {
      const WrittenItem& d = items[k];
      if (d.Raw) continue;
      uint32_t own = compile.DataAs[t][k] | (t < 2 ? compile.UseDataAs[t][k] : 0);
      uint32_t lent = compile.LentAs[t][k] | (t < 2 ? compile.UseLentAs[t][k] : 0);
      bool holds = d.DataTable != DataNone || d.DataIndex != -1;
      int32_t as = holds ? OtherTableRead(own, d.DataTable) : -2;
      if (as != -2)
        out.push_back({d.Line, ReadAsOther(t, k, d, as, as != NoTable && !(compile.DataAs[t][k] & ReadAsBit((int8_t)as)))});
      // Storage lent is written by no line: only a read of it as a table's counts.
      int32_t lentAs = OtherTableRead(lent & ~ReadAsBit(NoTable), compile.LentTables[t][k]);
      if (lentAs != -2) out.push_back({d.Line, LentReadAsOther(items, k, compile.LentTables[t][k], lentAs)});
    }
  }
  std::stable_sort(out.begin(), out.end(), [](const std::pair<int, std::string>& a, const std::pair<int, std::string>& b) {
    return a.first < b.first;
  });
  return out;
}

std::string FirstBodyRun(const WatchedCompile& c, const WrittenProgram& w) {
  const std::vector<WrittenItem>& p = w.Tables[2];
  if (c.Bodies.empty() || c.Bodies[0] < 0 || c.Bodies[0] >= (int32_t)p.size()) return "nothing";
  const WrittenItem& b = p[c.Bodies[0]];
  return "the first function body, " + DeclarationName(b) + " (line " + std::to_string(b.Line) +
         "), from its start, outside any call";
}
