// The element reference: for every element of the list, its rows in the
// kinds' tables (form, operands, named parameters with their defaults) and the
// comments of the execution functions the rows name.
#include "lib/element_reference.h"
#include <stdio.h>
#include <map>
#include "compiler/element_table.h"
#include "lib/element_kinds.h"
#include "lib/element_notes.h"
#include "lib/exec_comments.h"

namespace {

struct ListedElement {
  int32_t Id;
  const char* Name;
};
const ListedElement Elements[] = {
#define ELEMENT(id, identifier, name) {id, name},
#include "image/element_list.def"
#undef ELEMENT
};

// The name and kind of every execution function, to name a row's functions.
struct NamedFunction {
  ExecFunction Fn;
  const char* Name;
  const char* Kind;
};
const NamedFunction Functions[] = {
#define EXEC_FUNCTION(name, kind) {EXEC_FN(kind, name), #name, #kind},
#include "code/exec_functions.def"
#undef EXEC_FUNCTION
};

const NamedFunction* FunctionOf(ExecFunction fn) {
  for (const NamedFunction& f : Functions)
    if (f.Fn == fn) return &f;
  return nullptr;
}

std::string Code(const std::string& s) { return "`" + s + "`"; }

std::string ElementWithId(int32_t id) { return ElementCode(id) + " (" + std::to_string(id) + ")"; }

std::string Number(double x) {
  char s[40];
  snprintf(s, sizeof s, "%.15g", x);
  double back;
  if (sscanf(s, "%lf", &back) != 1 || back != x) snprintf(s, sizeof s, "%.17g", x);
  return s;
}

// What the compiler emits for a named parameter that is not given.
std::string DefaultOf(const NamedParam& p) {
  switch (p.Kind) {
    case KindNum: return Number(p.Default);
    case KindBool: return p.Default != 0 ? "true" : "false";
    case KindText: return "the empty text";
    case KindIcon: case KindPicture: case KindSound: return "empty";
    case KindMap: return "the main map";
    case KindCommands: return "nothing";
    default: return "?";
  }
}

std::string Operand(int kind) { return Code(KindName(kind)); }

// One line on what the row's form takes.
std::string FormText(const ElementRow& r) {
  switch (r.Form) {
    case FormNone: return "no operand";
    case FormOperand: return "one " + Operand(r.Operand) + " operand";
    case FormOptional: return "an optional " + Operand(r.Operand) + " operand";
    case FormOptionalConst:
      return "an optional " + Operand(r.Operand) + " operand, " + Number(r.Value) + " without one";
    case FormNamed: return "named parameters, taken in this order";
    case FormList: return "a list of " + Operand(r.Operand) + " operands, one or more";
    case FormRead: return "reads the " + Operand(r.Store) + " variable `@label` names";
    case FormAssign:
      return "assigns one " + Operand(r.Operand) + " operand to the " + Operand(r.Store) +
             " variable `@label` names";
    case FormListState:
      if (r.Operand == KindNone) return "reads the state of the list whose item `@label` names";
      return "sets the state of the list whose item `@label` names from one " + Operand(r.Operand) +
             " operand";
    case FormListSize: return "the size of the list whose `list_size` `@label` names, a constant";
    case FormCall:
      return "calls the function `@label` names; arguments are `@parameter` children holding "
             "the value";
    case FormCase: return "`case_expr`, `case_on` (with `case_equ` values) and `default` children";
    case FormConst: return "the constant " + Number(r.Value);
    case FormNumLiteral: return "the number its digit children spell (`num 12`)";
    case FormColor: return "the colour of the item's own icon (`icon=`), a constant";
    case FormTextConst: return "the item's own text (`text_const \"Hi\"`)";
  }
  return "?";
}

// Elements without a row of their own that the compiler reads as parts of
// other constructs (compile_core.cpp, compile_case.cpp, compile_call.cpp and
// the item links of the loader).
struct Part {
  int32_t Id;
  const char* Text;
};
const Part Parts[] = {
    {El::group, "in a list of operands or of commands: stands for its own children"},
    {El::case_expr, "part of `case`: its child is the value the branches are compared with"},
    {El::case_on, "part of `case`: a branch; its `case_equ` children hold the values that "
                  "select it, its other children are its commands"},
    {El::case_equ, "part of `case`: its child is a value of a `case_on` branch"},
    {El::default_, "part of `case`: its children are the commands run when no branch is selected"},
    {El::num_minus, "part of a number literal (`num`)"},
    {El::num_point, "part of a number literal (`num`)"},
    {El::num_exponent, "part of a number literal (`num`)"},
    {El::iparam, "in a function definition (`local`): holds its parameters"},
    {El::oparam, "in a function definition (`local`): holds its results; a call as a value of "
                 "a kind gives the first of that kind"},
    {El::list, "a list declaration: its `list_size` gives the size (1 without one), the "
               "variables under it are its elements, addressed at its `list_index`, which moves "
               "on by its `list_auto` after each access"},
};

// What the row's functions are for, one label per function slot used.
const char* const FunctionRoles[][4] = {
    /* FormNone */ {""},
    /* FormOperand */ {""},
    /* FormOptional */ {"with the operand", "without it"},
    /* FormOptionalConst */ {""},
    /* FormNamed */ {""},
    /* FormList */ {"two or more", "one operand"},
    /* FormRead */ {"global", "local", "global list item", "local list item"},
    /* FormAssign */ {"global", "local", "global list item", "local list item"},
    /* FormListState */ {"global list", "local list"},
};

class Reference {
 public:
  std::string Out;
  std::vector<std::string> Missing;
  std::map<std::string, ExecDefinition> Definitions;
  std::map<std::string, std::vector<std::string>> Notes;

  void Write();

 private:
  std::map<int32_t, std::vector<std::string>> ParamOwners;
  // The row each comment block was printed under, by "file:line" of the block.
  struct RowPlace {
    int32_t Element;
    int Kind;
  };
  std::map<std::string, RowPlace> FirstShown;

  void Line(const std::string& s) { Out += s + "\n"; }
  void Intro();
  void Index();
  void CollectParamOwners();
  void Element(const ListedElement& e);
  void Row(int kind, const ElementRow& r);
  void FunctionLines(int kind, const ElementRow& r);
};

void Reference::Intro() {
  Line("# Elements");
  Line("");
  Line("Every element of the language: its id, and for each kind it can stand as (a command or a");
  Line("value) what it takes and what its execution function computes. Written by `yltref` from");
  Line("the engine's own tables: the element list (`src/image/element_list.def`), the element rows");
  Line("(`src/compiler/element_rows_*.cpp`, forms in `element_table.h`) and the comment above each");
  Line("execution function in `src/`, with the notes under \"What a program sees\" from");
  Line("`docs/notes/*.md`. Rules that hold across many elements are told once in");
  Line("[docs/rules.md](rules.md), and the notes link there. Do not edit this file by hand:");
  Line("`build/tools/yltref src docs/notes > docs/elements.md` writes it again, and the host test");
  Line("`ElementReference` fails while it differs from what `yltref` prints.");
  Line("");
  Line("## Reading an entry");
  Line("");
  Line("- An item stands where its parent expects a command or a value of one kind; the compiler");
  Line("  takes the element's row of that kind. Where the element has no row of that kind the item");
  Line("  is dropped with everything below it. An operand that does not compile is dropped: an");
  Line("  element that needs it is dropped too (and so, maybe, the element above that one), an");
  Line("  element whose operand is optional runs without it, a list goes on with its other operands");
  Line("  (a list left with none is dropped; a group of commands left empty does nothing), and a");
  Line("  named parameter takes its default. `yltasm` warns where that happens (see");
  Line("  tools/README.md).");
  Line("- The kinds are named by their variables: `real` (numbers), `logic`, `text`, `picture` (a 32 x");
  Line("  32 icon), `background` (a picture of any size), `map`, `sprite`, `sound`, `music`.");
  Line("- Operands are the item's children, in order. An element that takes one operand takes its");
  Line("  first child and ignores the others; a list takes every child, and a `group` child there");
  Line("  (as in a list of commands) stands for its own children.");
  Line("- A named parameter is a child whose element is the parameter, holding its value as its one");
  Line("  child. A parameter not written, or written without a value, takes its default. The");
  Line("  execution function takes the parameters in the order listed, whatever order they are");
  Line("  written in; children that are none of them are ignored.");
  Line("- `@label` refers to a declaration: a variable is read as a value and assigned as a command");
  Line("  (its one operand is the new value); a function is called.");
  Line("- The comment under each row is the one above its execution function in the source; with");
  Line("  two or more functions, each is named with its role. A comment that serves a group of");
  Line("  elements stands under the first of them, and the others say \"see\" with its name.");
  Line("- Places and sizes in the graphics area, on a map and of windows are in fields (one map");
  Line("  cell, 32 pixels), x to the right and y upward from the bottom edge; angles are in radians");
  Line("  and times in seconds. Each comment names the unit of the operands it takes where one");
  Line("  applies, and which of them are pixels.");
  Line("");
}

void Reference::CollectParamOwners() {
  for (int k = KindCmd; k <= KindMusic; k++) {
    const ElementTable& t = *ElementTables[k];
    for (int32_t i = 0; i < t.Count; i++)
      for (int32_t p = 0; p < t.Rows[i].ParamCount; p++) {
        std::vector<std::string>& owners = ParamOwners[t.Rows[i].Params[p].Id];
        std::string owner = ElementCode(t.Rows[i].Id) + " (" + KindName(k) + ")";
        if (owners.empty() || owners.back() != owner) owners.push_back(owner);
      }
  }
}

void Reference::Index() {
  Line("## Index by kind");
  Line("");
  for (int k = KindCmd; k <= KindMusic; k++) {
    const ElementTable& t = *ElementTables[k];
    std::string names;
    for (int32_t i = 0; i < t.Count; i++) {
      names += (i ? ", " : "") + ElementCode(t.Rows[i].Id);
    }
    if (k == KindNum) names += ", the key codes " + ElementCode(FirstKeyElement) + " .. " +
                               ElementCode(LastKeyElement);
    Line("- **" + KindName(k) + "**: " + names + ".");
  }
  Line("");
}

// A comment block serves every function defined below it up to a blank line,
// so the functions of a group of elements share one. It is printed under the
// first row that shows it; later rows point there.
void Reference::FunctionLines(int kind, const ElementRow& r) {
  struct Shown {
    std::string Names, Block, Comment;
  };
  std::vector<Shown> shown;
  for (int slot = 0; slot < 4 && r.Fn[slot]; slot++) {
    const NamedFunction* f = FunctionOf(r.Fn[slot]);
    if (!f) {
      Missing.push_back("a row of " + std::string(ElementNameOfId(r.Id)) + " names a function "
                        "outside exec_functions.def");
      continue;
    }
    std::map<std::string, ExecDefinition>::const_iterator d = Definitions.find(ExecKey(f->Kind, f->Name));
    std::string comment, block;
    if (d == Definitions.end()) {
      Missing.push_back(std::string(f->Name) + ": no definition found");
    } else if (d->second.Comment.empty()) {
      Missing.push_back(std::string(f->Name) + " (" + d->second.File + ":" +
                        std::to_string(d->second.Line) + "): no comment above it");
    } else {
      comment = d->second.Comment;
      block = d->second.File + ":" + std::to_string(d->second.CommentLine);
    }
    const char* role = r.Form < sizeof FunctionRoles / sizeof FunctionRoles[0] ? FunctionRoles[r.Form][slot] : "";
    std::string name = Code(f->Name) + (role && role[0] ? std::string(" (") + role + ")" : "");
    if (!shown.empty() && shown.back().Block == block)
      shown.back().Names += ", " + name;
    else
      shown.push_back({name, block, comment});
  }
  for (const Shown& s : shown) {
    std::string text = s.Comment.empty() ? "(no comment)" : s.Comment;
    if (!s.Block.empty()) {
      std::map<std::string, RowPlace>::const_iterator first = FirstShown.find(s.Block);
      if (first == FirstShown.end())
        FirstShown[s.Block] = {r.Id, kind};
      else if (first->second.Element != r.Id)
        text = "see " + ElementCode(first->second.Element) + ".";
      else if (first->second.Kind != kind)
        text = "see the **" + KindName(first->second.Kind) + "** row.";
    }
    Line("  - " + s.Names + ": " + text);
  }
}

void Reference::Row(int kind, const ElementRow& r) {
  Line("- **" + KindName(kind) + "**: " + FormText(r) + (r.Form == FormNamed ? ":" : "."));
  for (int32_t p = 0; p < r.ParamCount; p++) {
    const NamedParam& np = r.Params[p];
    std::string kindText = np.Kind == KindCommands ? "commands" : Operand(np.Kind);
    Line("  - " + ElementWithId(np.Id) + ": " + kindText + ", default " + DefaultOf(np));
  }
  if (r.Form != FormConst) FunctionLines(kind, r);
}

void Reference::Element(const ListedElement& e) {
  Line("### " + Code(e.Name) + " " + std::to_string(e.Id));
  Line("");
  bool any = false;
  for (int k = KindCmd; k <= KindMusic; k++) {
    if (k == KindNum && e.Id >= FirstKeyElement && e.Id <= LastKeyElement) {
      Line("- **" + KindName(k) + "**: the constant " +
           std::to_string(KeyElementCodes[e.Id - FirstKeyElement]) + ", the key's virtual-key code.");
      any = true;
    }
    const ElementRow* r = FindElementRow((ValueKind)k, e.Id);
    if (!r) continue;
    Row(k, *r);
    any = true;
  }
  std::map<int32_t, std::vector<std::string>>::const_iterator owners = ParamOwners.find(e.Id);
  if (owners != ParamOwners.end()) {
    std::string list;
    for (size_t i = 0; i < owners->second.size(); i++) list += (i ? ", " : "") + owners->second[i];
    Line("- named parameter of " + list + ".");
    any = true;
  }
  for (const Part& p : Parts)
    if (p.Id == e.Id) {
      Line("- " + std::string(p.Text) + ".");
      any = true;
    }
  if (!any) Line("- no row: neither a command nor a value.");
  std::map<std::string, std::vector<std::string>>::const_iterator notes = Notes.find(e.Name);
  if (notes != Notes.end()) {
    Line("- **What a program sees**:");
    for (const std::string& n : notes->second) Line(n.empty() ? n : "  " + n);
  }
  Line("");
}

void Reference::Write() {
  CollectParamOwners();
  Intro();
  Index();
  Line("## Elements");
  Line("");
  for (const ListedElement& e : Elements) Element(e);
}

}  // namespace

bool WriteElementReference(const std::string& srcDir, const std::string& notesDir, std::string& out,
                           std::vector<std::string>& missing, std::string& error) {
  Reference r;
  if (!FindExecDefinitions(srcDir, r.Definitions, error)) return false;
  if (!ReadElementNotes(notesDir, r.Notes, error)) return false;
  r.Write();
  out = r.Out;
  missing = r.Missing;
  return true;
}
