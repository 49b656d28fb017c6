// The compile reports in the words of the program as written. A value that is
// switched off or of another kind is told in the report of the item that took
// it (the operand, a named parameter's value, an argument, a case value), at
// the value's line; any other reason for a drop is told where it happened,
// and the item that took the value says at its own line that it went too.
#include "lib/compile_warnings.h"
#include <algorithm>
#include "compiler/element_table.h"
#include "image/item_links.h"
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

class Wording {
 public:
  Wording(const WatchedCompile& c, const std::vector<WrittenItem>& p, int mainLine)
      : C(c), P(p), MainLine(mainLine) {}
  void Run();
  std::string Conflict(const StepConflict& c) const;
  std::vector<std::pair<int, std::string>> Out;

 private:
  const WatchedCompile& C;
  const std::vector<WrittenItem>& P;
  int MainLine;
  std::vector<bool> Folded;  // per report: told by the report of the item that took the value

  bool Valid(int32_t i) const { return i >= 0 && i < (int32_t)P.size(); }
  int Line(int32_t i) const { return Valid(i) ? P[i].Line : MainLine; }
  std::string Name(int32_t i) const;
  int32_t ListOwner(int32_t i) const;
  bool HasLaterChild(int32_t parent, int32_t c) const;
  bool HoldsLiteralParts(int32_t item) const;
  int32_t OwnReport(int32_t item) const;
  std::string NotOfKind(int32_t item, ValueKind kind) const;
  void WhyNot(int32_t value, ValueKind kind, const std::string& role, const std::string& effect,
              int32_t holder, const std::string& holderEffect);
  void Say(int32_t item, const std::string& what) { Out.push_back({Line(item), what}); }
  void Tell(int32_t k);
  void Unresolved(const CompileReport& r);
  void CallUnresolved(const CompileReport& r);
  void NotAnArgument(const CompileReport& r);
};

std::string Wording::Name(int32_t i) const {
  if (!Valid(i)) return "the entry call";
  return P[i].Ref.empty() ? ElementCode(P[i].ElementId) : "`" + P[i].Ref + "`";
}

// The item whose operand list i stands in: groups are passed through.
int32_t Wording::ListOwner(int32_t i) const {
  int32_t p = Valid(i) ? P[i].Parent : -1;
  while (p >= 0 && P[p].ElementId == El::group) p = P[p].Parent;
  return p;
}

// Whether a part of a number literal, not switched off, lies inside item.
bool Wording::HoldsLiteralParts(int32_t item) const {
  for (int32_t k = item + 1; Valid(item) && k < P[item].End && k < (int32_t)P.size(); k++)
    if (!P[k].SwitchedOff && NumberLiteralChar(P[k].ElementId)) return true;
  return false;
}

bool Wording::HasLaterChild(int32_t parent, int32_t c) const {
  for (int32_t k = P[c].End; k < P[parent].End; k = P[k].End)
    if (!P[k].SwitchedOff) return true;
  return false;
}

// The report of item's own switch or kind, or -1.
int32_t Wording::OwnReport(int32_t item) const {
  for (size_t k = 0; k < C.Reports.size(); k++) {
    const CompileReport& r = C.Reports[k];
    if (r.Item == item && (r.Note == NoteSwitchedOff || r.Note == NoteNoRow)) return (int32_t)k;
  }
  return -1;
}

// "`x` is not a `text` value" (or a command), naming the elements that take
// it as a named parameter when it is one.
std::string Wording::NotOfKind(int32_t item, ValueKind kind) const {
  std::string what = Name(item) + (kind == KindCmd ? " is not a command" : " is not a `" + KindName(kind) + "` value");
  std::string owners = ParamOwners(P[item].ElementId);
  return owners.empty() ? what : what + " but a named parameter of " + owners;
}

// A value taken by holder that did not compile: at the value's line when it
// is switched off or of another kind (that report folded in), else at the
// holder's line.
void Wording::WhyNot(int32_t value, ValueKind kind, const std::string& role, const std::string& effect,
                     int32_t holder, const std::string& holderEffect) {
  int32_t own = OwnReport(value);
  if (own >= 0) {
    Folded[own] = true;
    std::string what =
        C.Reports[own].Note == NoteSwitchedOff ? Name(value) + " is switched off" : NotOfKind(value, kind);
    Out.push_back({Line(value), what + " (" + role + "): " + effect});
    return;
  }
  Say(holder, holderEffect + " " + Name(value) + " (line " + std::to_string(Line(value)) +
                  "), which does not compile");
}

void Wording::Unresolved(const CompileReport& r) {
  std::string n = Name(r.Item);
  switch (r.Detail) {
    case RefNoDeclaration:
      Say(r.Item, P[r.Item].Ref.empty()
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
    case CallNoBody: Say(r.Item, n + " names a function definition without a body: dropped"); break;
    case CallNested: Say(r.Item, n + " names a definition nested in another one: dropped"); break;
    case CallNoResult:
      Say(r.Item, n + " as a `" + KindName(r.Kind) + "` value needs a `" + KindName(r.Kind) +
                      "` in the first oparam of its definition, which has none: dropped");
      break;
    case CallLocalAsValue:
      Say(r.Item, n + " is a function of this body's own definition, which runs only as a command: dropped");
      break;
    default:
      Say(r.Item, n + " is a function of another definition than the one this body runs in: dropped");
      break;
  }
}

void Wording::NotAnArgument(const CompileReport& r) {
  std::string f = Name(r.Item), a = Name(r.Other);
  switch (r.Detail) {
    case ArgNoParameter:
      Say(r.Other, a + " is no parameter of " + f +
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
        Say(r.Item, what + " (an operand of " + Name(owner) + "): dropped from them");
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
      Say(r.Other, n + takes + Name(r.Other) + (HasLaterChild(r.Item, r.Other) ? " and what follows are ignored" : " is ignored"));
      break;
    }
    case NoteNoOperands:
      Say(r.Item, n + " has no `" + KindName(r.Kind) + "` operand that compiles: dropped");
      break;
    case NoteUnresolved: Unresolved(r); break;
    case NoteCallUnresolved: CallUnresolved(r); break;
    case NoteNotAParam: {
      std::string takes;
      const ElementRow* row = FindElementRow(r.Kind, P[r.Item].ElementId);
      for (int32_t p = 0; row && p < row->ParamCount; p++) takes += (p ? ", " : "") + ElementCode(row->Params[p].Id);
      std::string owners = ParamOwners(P[r.Other].ElementId);
      Say(r.Other, Name(r.Other) + " is no named parameter of " + n +
                       (owners.empty() ? "" : " (it is one of " + owners + ")") + ", which takes " + takes + ": ignored");
      break;
    }
    case NoteParamEmpty: Say(r.Other, Name(r.Other) + " holds no value: ignored"); break;
    case NoteParamRepeated: Say(r.Other, Name(r.Other) + " is given again: ignored"); break;
    case NoteParamDropped:
      WhyNot(r.Other + 1, r.Kind, "the value of " + Name(r.Other) + " of " + n, "ignored", r.Other,
             Name(r.Other) + " of " + n + " is ignored with its value");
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
                       (HoldsLiteralParts(r.Other) ? ": it adds nothing, but the digits, signs, points and "
                                                     "exponents inside it count"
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
    case NoteNoMain: break;  // nothing written is dropped; the listing shows no entry call
    case NoteCallTarget: {
      int32_t step = r.Detail;
      int32_t item = step >= 0 && step < (int32_t)C.Steps.size() ? C.Steps[step].Item : -1;
      Say(item, Name(item) + " calls a body that is no top-level function body: the engine refuses the image");
      break;
    }
  }
}

void Wording::Run() {
  Folded.assign(C.Reports.size(), false);
  // The takers first, so the values they fold are known before their turn.
  for (size_t k = 0; k < C.Reports.size(); k++)
    if (C.Reports[k].Note != NoteSwitchedOff && C.Reports[k].Note != NoteNoRow) Tell((int32_t)k);
  for (size_t k = 0; k < C.Reports.size(); k++)
    if (!Folded[k] && C.Reports[k].Note == NoteNoRow) Tell((int32_t)k);
  std::stable_sort(Out.begin(), Out.end(),
                   [](const std::pair<int, std::string>& a, const std::pair<int, std::string>& b) {
                     return a.first < b.first;
                   });
}

std::string Wording::Conflict(const StepConflict& c) const {
  return "line " + std::to_string(Line(c.Item)) + ": internal error: step " + std::to_string(c.Step) +
         " comes from " + Name(c.Item) +
         ", which the compiler reports it drops or passes over (or an item around it)";
}

}  // namespace

std::string CompileConflict(const WatchedCompile& compile, const std::vector<WrittenItem>& program, int mainLine) {
  if (compile.Conflicts.empty()) return std::string();
  return Wording(compile, program, mainLine).Conflict(compile.Conflicts[0]);
}

std::vector<std::string> CompileWarnings(const WatchedCompile& compile,
                                         const std::vector<WrittenItem>& program, int mainLine) {
  Wording w(compile, program, mainLine);
  w.Run();
  std::vector<std::string> out;
  for (const std::pair<int, std::string>& s : w.Out) out.push_back("line " + std::to_string(s.first) + ": " + s.second);
  if (compile.Checked && !compile.Accepted && out.empty())
    out.push_back("line " + std::to_string(mainLine) + ": the engine refuses the image when it compiles it");
  return out;
}
