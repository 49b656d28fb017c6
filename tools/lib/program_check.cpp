// The assembler's check of what the compiler drops: every function body is
// walked as CompileProgram walks it (compiler/compile_*.cpp), each item by its
// row in the element tables, and what a compile function would refuse or pass
// over is reported with the line it was written on. A dry walk (report false)
// answers whether an item compiles, where the compiler's next step depends on
// it (optional operands, lists, case selectors, repeated named parameters).
#include "lib/program_check.h"
#include <algorithm>
#include "compiler/element_table.h"
#include "lib/element_kinds.h"

namespace {

// The kinds a case selector is tried as, in the order of compile_case.cpp.
const ValueKind SelectorKinds[] = {KindNum,    KindBool,    KindIcon,  KindMap, KindSprite,
                                   KindMusic,  KindPicture, KindSound, KindText};

bool IsKeyElement(int32_t id) { return id >= FirstKeyElement && id <= LastKeyElement; }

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

class Checker {
 public:
  explicit Checker(const CheckedTables& tables) : T(tables) {}
  void Run();
  std::vector<std::pair<int, std::string>> Out;  // line, what

 private:
  const CheckedTables& T;
  int32_t FrameFirst = 0, FrameEnd = 0;  // the LOCAL items of the body's frame

  const CheckedItem& At(int32_t i) const { return T.Program[i]; }
  const ProgramItem& Item(int32_t i) const { return T.Program[i].Item; }
  int32_t Element(int32_t i) const { return Item(i).ElementId; }
  bool Off(int32_t i) const { return (Item(i).Flags & ItemSwitchedOff) != 0; }
  bool HasChildren(int32_t i) const { return At(i).End > i + 1; }
  int32_t FirstChild(int32_t i) const { return HasChildren(i) ? i + 1 : -1; }
  int32_t NextChild(int32_t parent, int32_t k) const {
    return At(k).End < At(parent).End ? At(k).End : -1;
  }
  bool InFrame(int32_t k) const { return k >= FrameFirst && k < FrameEnd; }
  std::string Name(int32_t i) const;
  void Warn(bool report, int32_t i, const std::string& what);

  bool HasRow(int32_t i, int kind) const;
  std::string NotOfKind(int32_t i, int kind) const;
  bool Value(int32_t i, int kind, bool report, const std::string& role, const std::string& effect);
  bool Compiles(int32_t i, int kind, bool report);
  void Extra(int32_t i, int taken, bool report);
  int32_t Operands(int32_t parent, int kind, bool report, const std::string& role,
                   const std::string& effect, bool inCaseOn);
  void Named(int32_t i, const ElementRow& row, bool report);
  bool Reference(int32_t i, bool report, bool listItem);
  bool Call(int32_t i, int kind, bool report);
  void Arguments(int32_t i, int32_t definition, bool report);
  bool Case(int32_t i, bool report);
  int32_t DefinitionOfGlobal(int32_t g) const;
  int32_t BodyOf(int32_t d) const;
  bool GivesResult(int32_t d, int kind) const;
  bool InList(const std::vector<CheckedItem>& table, int32_t k) const;
};

std::string Checker::Name(int32_t i) const {
  return At(i).Ref.empty() ? ElementCode(Element(i)) : "`" + At(i).Ref + "`";
}

void Checker::Warn(bool report, int32_t i, const std::string& what) {
  if (report) Out.push_back({At(i).Line, what});
}

bool Checker::HasRow(int32_t i, int kind) const {
  if (kind == KindNum && IsKeyElement(Element(i))) return true;
  return FindElementRow((ValueKind)kind, Element(i)) != nullptr;
}

// "`x` is not a `text` value", naming the elements that take it as a named
// parameter when it is one.
std::string Checker::NotOfKind(int32_t i, int kind) const {
  std::string s = Name(i) + (kind == KindCmd ? " is not a command" : " is not a `" + KindName(kind) + "` value");
  std::string owners = ParamOwners(Element(i));
  if (!owners.empty()) s += " but a named parameter of " + owners;
  return s;
}

// Item i where a value of kind (or a command) is taken; role says whose, effect
// what the compiler then does.
bool Checker::Value(int32_t i, int kind, bool report, const std::string& role, const std::string& effect) {
  if (Off(i)) return false;
  if (!HasRow(i, kind)) {
    Warn(report, i, NotOfKind(i, kind) + (role.empty() ? "" : " (" + role + ")") + ": " + effect);
    return false;
  }
  return Compiles(i, kind, report);
}

// Children beyond the first `taken` ones are passed over; one warning for them.
void Checker::Extra(int32_t i, int taken, bool report) {
  int n = 0;
  for (int32_t c = FirstChild(i); c >= 0; c = NextChild(i, c)) {
    if (n++ < taken || Off(c)) continue;
    Warn(report, c, Name(i) + (taken == 0 ? " takes no operand" : " takes one operand") + ": " + Name(c) +
                        (NextChild(i, c) >= 0 ? " and what follows are ignored" : " is ignored"));
    return;
  }
}

// The operands of parent as CompileList takes them, a group with children
// standing for its children; the count that compile. In the commands of a
// case branch its values are passed over.
int32_t Checker::Operands(int32_t parent, int kind, bool report, const std::string& role,
                          const std::string& effect, bool inCaseOn) {
  int32_t count = 0;
  for (int32_t c = FirstChild(parent); c >= 0; c = NextChild(parent, c)) {
    if (Off(c)) continue;
    if (Element(c) == El::group && HasChildren(c)) {
      count += Operands(c, kind, report, role, effect, inCaseOn);
    } else if (!(inCaseOn && Element(c) == El::case_equ)) {
      if (Value(c, kind, report, role, effect)) count++;
    }
  }
  return count;
}

bool Checker::Compiles(int32_t i, int kind, bool report) {
  if (kind == KindNum && IsKeyElement(Element(i))) {
    Extra(i, 0, report);
    return true;
  }
  const ElementRow& row = *FindElementRow((ValueKind)kind, Element(i));
  std::string name = Name(i), operand = "`" + KindName(row.Operand) + "`";
  int32_t first = FirstChild(i);
  switch (row.Form) {
    case FormNone:
    case FormConst:
    case FormColor:
    case FormTextConst:
      Extra(i, 0, report);
      return true;
    case FormNumLiteral:
      return true;
    case FormOperand:
      Extra(i, 1, report);
      if (first < 0) {
        Warn(report, i, name + " takes one " + operand + " operand and has none: dropped");
        return false;
      }
      return Value(first, row.Operand, report, "the operand of " + name, "dropped, and " + name + " with it");
    case FormOptional:
    case FormOptionalConst:
      Extra(i, 1, report);
      if (first >= 0) Value(first, row.Operand, report, "the operand of " + name, "dropped; " + name + " runs without it");
      return true;
    case FormNamed:
      Named(i, row, report);
      return true;
    case FormList: {
      if (Operands(i, row.Operand, report, "an operand of " + name, "dropped from them", false) > 0) return true;
      Warn(report, i, name + " has no " + operand + " operand that compiles: dropped");
      return false;
    }
    case FormRead:
      Extra(i, 0, report);
      return Reference(i, report, false);
    case FormAssign:
      Extra(i, 1, report);
      if (!Reference(i, report, false)) return false;
      if (first < 0) {
        Warn(report, i, name + " as a command assigns one " + operand + " operand and has none: dropped");
        return false;
      }
      return Value(first, row.Operand, report, "the value assigned to " + name, "dropped, and the assignment with it");
    case FormListState:
      if (row.Operand == KindNone) {
        Extra(i, 0, report);
        return Reference(i, report, true);
      }
      Extra(i, 1, report);
      if (!Reference(i, report, true)) return false;
      if (first < 0) {
        Warn(report, i, name + " as a command takes one " + operand + " operand and has none: dropped");
        return false;
      }
      return Value(first, row.Operand, report, "the operand of " + name, "dropped, and " + name + " with it");
    case FormListSize:
      Extra(i, 0, report);
      return Reference(i, report, true);
    case FormCall: return Call(i, kind, report);
    case FormCase: return Case(i, report);
  }
  return false;
}

// The named parameters of row among the children of i, as CompileParam and
// CompileCommandParam find them: the first with a value that compiles.
void Checker::Named(int32_t i, const ElementRow& row, bool report) {
  std::string name = Name(i);
  for (int32_t c = FirstChild(i); c >= 0; c = NextChild(i, c)) {
    if (Off(c)) continue;
    bool known = false;
    for (int32_t p = 0; p < row.ParamCount; p++) known = known || row.Params[p].Id == Element(c);
    if (known) continue;
    std::string takes;
    for (int32_t p = 0; p < row.ParamCount; p++) takes += (p ? ", " : "") + ElementCode(row.Params[p].Id);
    std::string owners = ParamOwners(Element(c));
    Warn(report, c, Name(c) + " is no named parameter of " + name +
                        (owners.empty() ? "" : " (it is one of " + owners + ")") + ", which takes " + takes +
                        ": ignored");
  }
  for (int32_t p = 0; p < row.ParamCount; p++) {
    const NamedParam& param = row.Params[p];
    std::string role = "the value of " + ElementCode(param.Id) + " of " + name;
    bool found = false;
    for (int32_t c = FirstChild(i); c >= 0; c = NextChild(i, c)) {
      if (Off(c) || Element(c) != param.Id) continue;
      if (!HasChildren(c)) {
        Warn(report, c, Name(c) + " holds no value: ignored");
      } else if (found) {
        Warn(report, c, Name(c) + " is given again: ignored");
      } else if (param.Kind == KindCommands) {
        Operands(c, KindCmd, report, "", "dropped", false);
        found = true;
      } else if (Value(c + 1, param.Kind, false, role, "")) {
        Value(c + 1, param.Kind, report, role, "");
        Extra(c, 1, report);
        found = true;
      } else {
        Value(c + 1, param.Kind, report, role, "ignored");
      }
    }
  }
}

bool Checker::InList(const std::vector<CheckedItem>& table, int32_t k) const {
  return table[k].Parent >= 0 && table[table[k].Parent].Item.ElementId == El::list;
}

// A variable or list reference as ResolveVariable and ResolveListRef take
// it: a GLOBAL item, or a LOCAL one of the frame the body runs in.
bool Checker::Reference(int32_t i, bool report, bool listItem) {
  const ProgramItem& it = Item(i);
  const std::vector<CheckedItem>* table = nullptr;
  if (it.RefTable == RefGlobal && (uint32_t)it.RefIndex < T.Global.size()) table = &T.Global;
  if (it.RefTable == RefLocal && (uint32_t)it.RefIndex < T.Local.size()) table = &T.Local;
  if (!table) {
    Warn(report, i, Name(i) + (listItem ? " refers to an item of a list" : " reads or assigns a variable") +
                        " and names none (`@label`): dropped");
    return false;
  }
  if (table == &T.Local && !InFrame(it.RefIndex)) {
    Warn(report, i, Name(i) + " is a local of another function than the one this body runs in: dropped");
    return false;
  }
  if (listItem && !InList(*table, it.RefIndex)) {
    Warn(report, i, Name(i) + " is no item of a list: dropped");
    return false;
  }
  return true;
}

int32_t Checker::DefinitionOfGlobal(int32_t g) const {
  if ((uint32_t)g >= T.Global.size() || T.Global[g].Item.DataTable != DataLocal) return -1;
  return T.Global[g].Item.DataIndex;
}

int32_t Checker::BodyOf(int32_t d) const {
  if ((uint32_t)d >= T.Local.size() || T.Local[d].Item.DataTable != DataProgram) return -1;
  int32_t body = T.Local[d].Item.DataIndex;
  return (uint32_t)body < T.Program.size() ? body : -1;
}

// The first oparam group of definition d holds a variable of the kind
// (ResultSlot of compile_call.cpp).
bool Checker::GivesResult(int32_t d, int kind) const {
  int32_t result = kind >= KindNum && kind <= KindMusic ? KindDeclarations[kind] : -1;
  for (int32_t g = d + 1; g < T.Local[d].End; g = T.Local[g].End) {
    if (T.Local[g].Item.ElementId != El::oparam) continue;
    for (int32_t k = g; k < T.Local[g].End; k++)
      if (T.Local[k].Item.ElementId == result) return true;
    return false;
  }
  return false;
}

// A user function call as CompileFunctionCall takes it.
bool Checker::Call(int32_t i, int kind, bool report) {
  const ProgramItem& it = Item(i);
  std::string name = Name(i);
  if (it.RefTable == RefLocal) {
    if (kind != KindCmd || !InFrame(it.RefIndex) || BodyOf(it.RefIndex) < 0) {
      Warn(report, i, name + " is no function of this body's own definition that runs as a command: dropped");
      return false;
    }
    for (int32_t c = FirstChild(i); c >= 0; c = NextChild(i, c))
      if (!Off(c)) {
        Warn(report, c, name + " runs in the caller's frame and takes no argument: " + Name(c) + " is ignored");
        break;
      }
    return true;
  }
  int32_t d = it.RefTable == RefGlobal ? DefinitionOfGlobal(it.RefIndex) : -1;
  if (d < 0 || BodyOf(d) < 0 || T.Local[d].Parent != -1) {
    Warn(report, i, name + " calls a function and names no function declaration (`@label`): dropped");
    return false;
  }
  if (kind != KindCmd && !GivesResult(d, kind)) {
    Warn(report, i, name + " as a `" + KindName(kind) + "` value needs a `" + KindName(kind) +
                        "` in the first oparam of its definition, which has none: dropped");
    return false;
  }
  Arguments(i, d, report);
  return true;
}

// The children of a call are its arguments: an `@parameter` of the callee's
// definition holding the value (ArgumentFor and EmitPushes of compile_call.cpp).
void Checker::Arguments(int32_t i, int32_t d, bool report) {
  std::string name = Name(i);
  std::vector<int32_t> given;
  for (int32_t c = FirstChild(i); c >= 0; c = NextChild(i, c)) {
    if (Off(c)) continue;
    const ProgramItem& arg = Item(c);
    int32_t k = arg.RefIndex;
    bool local = arg.RefTable == RefLocal && k > d && k < T.Local[d].End;
    int kind = local ? VariableKindOf(T.Local[k].Item.ElementId) : KindNone;
    if (local && InList(T.Local, k)) continue;  // taken only from a list of one element
    if (kind == KindNone) {
      Warn(report, c, Name(c) + " is no parameter of " + name +
                          " (an argument is `@parameter` of its definition holding the value): ignored");
    } else if (!HasChildren(c)) {
      Warn(report, c, "the argument " + Name(c) + " of " + name + " holds no value: ignored");
    } else if (std::find(given.begin(), given.end(), k) != given.end()) {
      Warn(report, c, "the argument " + Name(c) + " of " + name + " is given again: ignored");
    } else {
      given.push_back(k);
      Value(c + 1, kind, report, "the argument " + Name(c) + " of " + name,
            "the parameter keeps its initial value");
      Extra(c, 1, report);
    }
  }
}

// case as CompileCase takes it: the first selector that compiles as any
// kind, the values of each branch as that kind, the default and the branches.
bool Checker::Case(int32_t i, bool report) {
  int selector = -1;
  int32_t chosen = -1;
  for (int32_t c = FirstChild(i); c >= 0 && selector < 0; c = NextChild(i, c)) {
    if (Off(c) || Element(c) != El::case_expr || !HasChildren(c)) continue;
    for (ValueKind k : SelectorKinds)
      if (Value(c + 1, k, false, "", "")) {
        selector = k;
        chosen = c;
        Compiles(c + 1, k, report);
        Extra(c, 1, report);
        break;
      }
    if (selector < 0) Warn(report, c, "the value of `case_expr` is of no kind: ignored");
  }
  if (selector < 0) {
    Warn(report, i, "`case` has no `case_expr` whose value compiles: dropped");
    return false;
  }
  bool defaultSeen = false;
  for (int32_t c = FirstChild(i); c >= 0; c = NextChild(i, c)) {
    if (Off(c)) continue;
    int32_t e = Element(c);
    if (e == El::case_on && HasChildren(c)) {
      for (int32_t v = FirstChild(c); v >= 0; v = NextChild(c, v))
        if (Element(v) == El::case_equ && HasChildren(v) && !Off(v)) {
          Value(v + 1, selector, report, "a value of `case_on`", "dropped");
          Extra(v, 1, report);
        }
      Operands(c, KindCmd, report, "", "dropped", true);
    } else if (e == El::default_ && HasChildren(c)) {
      if (defaultSeen) Warn(report, c, "`default` is given again: ignored");
      else Operands(c, KindCmd, report, "", "dropped", false);
      defaultSeen = true;
    } else if (e == El::case_expr && HasChildren(c)) {
      if (c > chosen) Warn(report, c, "`case` compares with its first `case_expr` that compiles: this one is ignored");
    } else if (e == El::case_expr || e == El::case_on || e == El::default_) {
      Warn(report, c, Name(c) + " holds nothing: ignored");
    } else {
      Warn(report, c, Name(c) + " is no part of `case` (`case_expr`, `case_on`, `default`): ignored");
    }
  }
  return true;
}

// Each top-level PROGRAM item is a body, compiled as a list of commands in the
// frame of the first definition that names it (FindBodyFrames).
void Checker::Run() {
  for (int32_t t = 0; t < (int32_t)T.Program.size(); t = At(t).End) {
    FrameFirst = FrameEnd = 0;
    for (int32_t k = 0; k < (int32_t)T.Local.size(); k++) {
      if (T.Local[k].Item.DataTable != DataProgram || T.Local[k].Item.DataIndex != t) continue;
      int32_t top = k;
      while (T.Local[top].Parent >= 0) top = T.Local[top].Parent;
      FrameFirst = top;
      FrameEnd = T.Local[top].End;
      break;
    }
    if (!Off(t)) Operands(t, KindCmd, true, "", "dropped", false);
  }
}

}  // namespace

void CheckProgramDrops(const CheckedTables& tables, std::vector<std::string>& warnings) {
  Checker checker(tables);
  checker.Run();
  std::stable_sort(checker.Out.begin(), checker.Out.end(),
                   [](const std::pair<int, std::string>& a, const std::pair<int, std::string>& b) {
                     return a.first < b.first;
                   });
  for (const std::pair<int, std::string>& w : checker.Out)
    warnings.push_back("line " + std::to_string(w.first) + ": " + w.second);
}
