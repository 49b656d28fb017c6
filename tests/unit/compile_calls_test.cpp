// Calls of user functions as compiled (call step, push group, pop group),
// the whole-program pass with its entry call and fix-up, and the checks on
// references to variables, lists and functions.
#include "program_fixture.h"

namespace {

// Adds nothing to ProgramTest; each test below builds its image with Assemble and reads the result
// through Compile, Link, Listing and CompileAlone.
class CompileCalls : public ProgramTest {};

// One PROGRAM item with its expected listing, or "fails" when compiling it alone must be refused.
struct ItemCase {
  int32_t Item;  // PROGRAM item compiled alone
  const char* Expected;
  const char* What;
};

// Compiles each item alone as the given kind and compares the listing, labelled by What; the
// callers run Link and set CompileFrameFirst and CompileFrameEnd first, so references resolve
// against that frame.
void CheckItems(ValueKind kind, std::initializer_list<ItemCase> cases) {
  for (const ItemCase& c : cases) EXPECT_EQ(c.Expected, ProgramTest::CompileAlone(kind, c.Item)) << c.What;
}

TEST_F(CompileCalls, FunctionWithoutLocals) {
  Assemble(R"(
global
  function -> main_def
  f: function -> f_def
local
  main_def: function -> main_body
  f_def: function -> f_body
program
  main_body: function
    @f
  f_body: function
)");
  ASSERT_TRUE(Compile());
  // main_body takes steps 0 to 3, and its call of f already targets step 4, where f_body compiles
  // to DoNothing; the entry call follows at step 5 and targets step 0.
  EXPECT_EQ(
      "ExecCmdSingle 0 -1 0\n"
      "ExecCmdCall 4 -1 3\n"
      "ExecCmdSequence -1 -1 0\n"
      "ExecCmdSequence -1 -1 0\n"
      "DoNothing -1 -1 0\n"
      "ExecCmdCall 0 -1 0\n"
      "ExecCmdSequence -1 -1 0\n"
      "ExecCmdSequence -1 -1 0\n",
      Listing());
  // The entry call comes after every body, so here it is step 5.
  EXPECT_EQ(5, EntryCallIndex);
  // PROGRAM items 0 and 2 are the two bodies; their starts, 0 and 4, are the targets of the entry
  // call and of the call of f.
  EXPECT_EQ(0, ProgramItemLinks[0].CodeStart);
  EXPECT_EQ(4, ProgramItemLinks[2].CodeStart);
}

// A frame of every kind (declared in another order) is popped kind by kind in
// one fixed order, list records last.
TEST_F(CompileCalls, PopGroupOrder) {
  Assemble(R"(
global
  function -> main_def
local
  main_def: function -> main_body
    list
      list_size 2
    m: music
    s: sound
    p: sprite
    b: background
    w: map
    i: picture
    l: logic
    t: text
    n: real
program
  main_body: function
)");
  ASSERT_TRUE(Compile());
  std::string pops;
  std::string listing = Listing(EntryCallIndex);
  // Each match takes the opcode name up to the next space; at++ moves past the match so that find
  // does not return it again.
  for (size_t at = 0; (at = listing.find("ExecCmdPop", at)) != std::string::npos; at++)
    pops += listing.substr(at, listing.find(' ', at) - at) + "\n";
  EXPECT_EQ(
      "ExecCmdPopLocalsNum\nExecCmdPopLocalsText\nExecCmdPopLocalsBool\nExecCmdPopLocalsIcon\n"
      "ExecCmdPopLocalsMap\nExecCmdPopLocalsPicture\nExecCmdPopLocalsSprite\nExecCmdPopLocalsSound\n"
      "ExecCmdPopLocalsMusic\nExecCmdPopListRecords\n",
      pops);
}

// f(a input, r and s outputs, b a plain local); the call passes b twice and
// a once with an argument that does not compile.
void DefineCallWithArguments(CompileCalls& t) {
  // By dataindex in datatable 6, entries 0 to 3 of Numbers give g, a, r and b their values; the
  // text "s" is entry 0 for s in datatable 7.
  Numbers.Append(0);
  Numbers.Append(5);
  Numbers.Append(6);
  Numbers.Append(8);
  Texts.Append(Text("s"));
  t.WarningsExpected = "b is passed twice and a with a value of no kind, on purpose";
  t.Assemble(R"(
global
  function -> main_def
  f: function -> f_def
  g: real datatable=6 dataindex=0
local
  main_def: function -> main_body
  f_def: function -> f_body
    iparam
      a: real datatable=6 dataindex=1
    oparam
      r: real datatable=6 dataindex=2
      s: text datatable=7 dataindex=0
    b: real datatable=6 dataindex=3
program
  main_body: function
    @g
      @f
        @b
          2
        @a
          #999
        @b
          3
  f_body: function
    exit
)");
}

TEST_F(CompileCalls, ArgumentsLocalsAndResult) {
  DefineCallWithArguments(*this);
  ASSERT_TRUE(Compile());
  // The call targets f_body's start, step 12. a, whose argument does not compile, is pushed from
  // its initial value, as are the outputs r and s, and only b is pushed from an argument. After
  // the call, three numbers (a, r, b) and one text (s) are popped.
  EXPECT_EQ(
      "ExecCmdSingle 0 -1 0\n"
      "ExecCmdSetNumGlobal 0 -1 11\n"
      "ExecNumCall 12 2 0\n"
      "ExecCmdSequence 3 -1 0\n"
      "ExecCmdPushNumLocal 1 -1 5\n"
      "ExecCmdPushNumLocal 2 -1 4\n"
      "ExecCmdPushTextLocal 0 -1 3\n"
      "ExecCmdPushNumArg 0 -1 2\n"
      "ExecNumConst 2 0\n"
      "ExecCmdSequence 1 -1 0\n"
      "ExecCmdPopLocalsNum 3 -1 2\n"
      "ExecCmdPopLocalsText 1 -1 1\n"
      "ExecCmdSingle 0 -1 0\n"
      "ExecCmdReturn 0 -1 1\n",
      Listing(0, 14));
}

TEST_F(CompileCalls, ValueKindsOfACall) {
  DefineCallWithArguments(*this);
  Link();
  // f has no logic output, so a logic value cannot be a call of it.
  EXPECT_EQ("fails", CompileAlone(KindBool, 2)) << "no logic output";
  std::string text = CompileAlone(KindText, 2);
  // Before the whole-program compile the call targets f_body's PROGRAM item, 9 (after main_body,
  // @g, @f, @b, 2, @a, #999, @b and 3). In the full compile above the same call targets step 12.
  EXPECT_EQ("ExecTextCall 9 1 0\n", text.substr(0, text.find('\n') + 1)) << "body index before the fix-up";
  // Item 9 is f_body itself, not a reference to a function.
  EXPECT_EQ("fails", CompileAlone(KindNum, 9)) << "a function body is no call";
}

TEST_F(CompileCalls, OnlyACommandWithoutOutputs) {
  Assemble(R"(
global
  main: function -> main_def
local
  main_def: function -> main_body
    iparam
      real datatable=6 dataindex=0
program
  main_body: @main
)", "main_body is compiled alone: the compile of the whole program takes it as a body, which reads no reference");
  // The iparam's dataindex 0 needs an entry in Numbers.
  Numbers.Append(1);
  Link();
  // main has no output, so the call gives no number.
  EXPECT_EQ("fails", CompileAlone(KindNum, 0));
  // The length 19 covers only the first step, "ExecCmdCall 0 -1 0\n".
  EXPECT_EQ("ExecCmdCall 0 -1 0\n", CompileAlone(KindCmd, 0).substr(0, 19));
}

// Argument expressions read the caller's locals past what the call has
// pushed of the same kind, and only of that kind.
TEST_F(CompileCalls, ArgumentsReadCallerLocalsPastPushedOnes) {
  Numbers.Append(0);
  Texts.Append(Text());
  Assemble(R"(
global
  function -> main_def
  f: function -> f_def
local
  main_def: function -> main_body
    x: real datatable=6 dataindex=0
    t: text datatable=7 dataindex=0
  f_def: function -> f_body
    real datatable=6 dataindex=0
    real datatable=6 dataindex=0
    a: real datatable=6 dataindex=0
    b: text datatable=7 dataindex=0
program
  main_body: function
    @f
      @a
        @x
      @b
        @t
  f_body: function
)");
  // Locals are read by their distance from the top of the stack. x, main's only number, reads 1 +
  // 2 = 3, since f's two unnamed reals are pushed before a's argument. t reads 1, because no text
  // has been pushed by the time b's argument runs.
  ASSERT_TRUE(Compile());
  EXPECT_EQ(
      "ExecCmdSingle 0 -1 0\n"
      "ExecCmdCall 12 -1 11\n"
      "ExecCmdSequence 3 -1 0\n"
      "ExecCmdPushNumLocal 0 -1 6\n"
      "ExecCmdPushNumLocal 0 -1 5\n"
      "ExecCmdPushNumArg 0 -1 4\n"
      "ExecNumLocal 3 -1 0\n"
      "ExecCmdPushTextArg 0 -1 2\n"
      "ExecTextLocal 1 -1 0\n"
      "ExecCmdSequence 1 -1 0\n"
      "ExecCmdPopLocalsNum 3 -1 2\n"
      "ExecCmdPopLocalsText 1 -1 1\n",
      Listing(0, 12));
  // Once the call is compiled every pending count is back to zero, so later reads get no stale
  // offset.
  for (int32_t count : PendingLocalCounts) EXPECT_EQ(0, count);
}

TEST_F(CompileCalls, LocalListsArePushedWhole) {
  Numbers.Append(4);
  Assemble(R"(
global
  function -> main_def
  f: function -> f_def
local
  main_def: function -> main_body
  f_def: function -> f_body
    list
      list_size 3
      a: real datatable=6 dataindex=0
    list
      b: real datatable=6 dataindex=0
program
  main_body: function
    @f
      @a
        1
      @b
        2
  f_body: function
)", "the argument for a member of a list of three is passed over");
  ASSERT_TRUE(Compile());
  // a's list of three is pushed whole from its initial value, and its argument 1 is passed over.
  // b's list, which has no list_size, takes its argument as one element. The pops remove 3 + 1 = 4
  // numbers and 2 list records.
  EXPECT_EQ(
      "ExecCmdCall 11 -1 10\n"
      "ExecCmdSequence 3 -1 0\n"
      "ExecCmdPushListRecord 0 -1 5\n"
      "ExecCmdPushNumLocalList 0 3 4\n"
      "ExecCmdPushListRecord 1 -1 3\n"
      "ExecCmdPushNumArg 0 -1 2\n"
      "ExecNumConst 2 0\n"
      "ExecCmdSequence 1 -1 0\n"
      "ExecCmdPopLocalsNum 4 -1 2\n"
      "ExecCmdPopListRecords 2 -1 1\n",
      Listing(1, 11));
}

// A function defined among main's locals runs in main's frame: a command
// call from main's body only.
TEST_F(CompileCalls, NestedFunctions) {
  WarningsExpected =
      "a body without a frame refers to main's locals on purpose, and no call runs the definition that gives f_body "
      "its frame";
  Assemble(R"(
global
  function -> main_def
  function -> nested_def
local
  main_def: function -> main_body
    x: real datatable=6 dataindex=0
    nested_def: function -> nested_body
  function -> f_body
program
  main_body: function
    @nested_def
  nested_body: function
    @x
      f_body: 0
  function
    @nested_def
    @x
      1
)");
  // x's dataindex 0 needs an entry in Numbers.
  Numbers.Append(0);
  ASSERT_TRUE(Compile());
  // nested_body sets x at offset 1 in main's frame and is reached by CallNested at step 2. The
  // frameless top-level body compiles only to DoNothing at step 5.
  EXPECT_EQ(
      "ExecCmdSingle 0 -1 0\n"
      "ExecCmdCallNested 2 -1 1\n"
      "ExecCmdSingle 0 -1 0\n"
      "ExecCmdSetNumLocal 1 -1 2\n"
      "ExecNumConst 0 0\n"
      "DoNothing -1 -1 0\n",
      Listing(0, 6))
      << "the nested body uses main's locals; f's body may use neither";
  Link();
  // Item 1 is main's call of nested_def; a nested function does not compile as a number.
  EXPECT_EQ("fails", CompileAlone(KindNum, 1));
}

TEST_F(CompileCalls, EntryCall) {
  Assemble(R"(
local
  function -> main_body
    real datatable=6 dataindex=0
program
  main_body: function
    break
)");
  Numbers.Append(3);
  ASSERT_TRUE(Compile());
  // With no GLOBAL list, main_body still gets an entry call: the body takes steps 0 and 1, so the
  // call is step 2.
  EXPECT_EQ(2, EntryCallIndex);
  // The entry call pushes main's single real from its initial value and pops it afterwards, as any
  // call does.
  EXPECT_EQ(
      "ExecCmdCall 0 -1 0\n"
      "ExecCmdSequence 0 -1 0\n"
      "ExecCmdPushNumLocal 0 -1 1\n"
      "ExecCmdSequence 0 -1 0\n"
      "ExecCmdPopLocalsNum 1 -1 1\n",
      Listing(2));
}

struct EntryCase {
  const char* What;
  const char* Source;
  const char* Expected;  // the whole code
};

TEST_F(CompileCalls, WithoutAnEntryCallTheRunStartsAtStepZero) {
  const EntryCase cases[] = {
      {"no function", "program\n  function\n    break\n", "ExecCmdSingle 0 -1 0\nExecCmdBreak 0 -1 1\n"},
      {"main names no body", "local\n  function datatable=4 dataindex=7\nprogram\n  function\n    break\n",
       "ExecCmdSingle 0 -1 0\nExecCmdBreak 0 -1 1\n"},
      {"main is no definition", "local\n  real datatable=6 dataindex=0\nprogram\n  function\n",
       "DoNothing -1 -1 0\n"},
      {"nothing at all", "", "DoNothing 0 -1 0\n"},
      {"a switched-off body", "program\n  function off\n    break\n", "DoNothing 0 -1 0\n"},
  };
  for (const EntryCase& c : cases) {
    // SetUp runs before each case, so no case sees the previous one's tables.
    SetUp();
    Assemble(c.Source, "programs without a main function to call");
    ASSERT_TRUE(Compile()) << c.What;
    // Index 0 means the run begins at the first compiled step and has no call in front of it.
    EXPECT_EQ(0, EntryCallIndex) << c.What;
    EXPECT_EQ(c.Expected, Listing()) << c.What;
  }
}

// A call whose body is a PROGRAM item inside another body has no compiled
// start of its own: the image is rejected.
TEST_F(CompileCalls, CalleeBodyInsideAnotherBodyRejectsTheImage) {
  Assemble(R"(
global
  function -> main_def
  f: function -> f_def
local
  main_def: function -> main_body
  f_def: function -> f_body
program
  main_body: function
    @f
    f_body: break
)", "the call names a body inside another body, which the compiler refuses");
  // f_body lies inside main_body, so the call has no compiled start to target and Compile fails.
  EXPECT_FALSE(Compile());
}

TEST_F(CompileCalls, CallsThatDoNotResolve) {
  Assemble(R"(
global
  function -> main_def
  to_nested: function -> nested
  outside: function datatable=3 dataindex=9
  variable: real datatable=6 dataindex=0
local
  main_def: function -> main_body
    nested: function -> nested_body
  function
    other_nested: function -> nested_body
program
  main_body: function
  nested_body: @to_nested
  @outside
  function @variable
  function reftable=2 refindex=99
  @nested
  @other_nested
  function
)", "the items are compiled alone: the compile of the whole program takes each top-level item as a body, which "
      "reads no reference, and no call runs the nested definitions");
  Numbers.Append(0);
  Link();
  // Main's frame, so its nested function (LOCAL 1) is callable.
  CompileFrameFirst = 0;
  // The end is exclusive: LOCAL items 0 and 1 (main_def and nested) form main's frame.
  CompileFrameEnd = 2;
  CheckItems(KindCmd, {
      {1, "fails", "a GLOBAL declaration naming a nested definition"},
      {2, "fails", "a definition outside LOCAL"},
      {3, "fails", "a GLOBAL item that is no declaration"},
      {4, "fails", "a GLOBAL index outside the table"},
      {6, "fails", "a nested function of another function's frame"},
      {7, "fails", "a call that refers to nothing"},
  });
  // nested_body is PROGRAM item 1, so before any fix-up the nested call targets 1.
  EXPECT_EQ("ExecCmdCallNested 1 -1 0\n", CompileAlone(KindCmd, 5));
  EXPECT_EQ("fails", CompileAlone(KindText, 5)) << "a nested function as a value";
}

// Variables in their four forms, and the checks on every reference.
TEST_F(CompileCalls, VariableReferences) {
  Numbers.Append(1);
  Numbers.Append(2);
  WarningsExpected =
      "items are compiled alone (the compile of the whole program takes them as bodies, which read no reference), "
      "references the compiler refuses are the point, and no call runs the definition of other's frame";
  Assemble(R"(
global
  function -> main_def
  g: real datatable=6 dataindex=1
  list
    list_size 2
    gl: real datatable=6 dataindex=0
  outside: real datatable=6 dataindex=7
  text datatable=7 dataindex=0
local
  main_def: function -> main_body
    l: real datatable=6 dataindex=0
    list
      list_size 3
      ll: real datatable=6 dataindex=1
    no_value: real
  function -> other_body
    other: real datatable=6 dataindex=0
program
  main_body: @g
  @gl
  @l
  @ll
  @other
  @outside
  real reftable=2 refindex=99
  @no_value
  real reftable=3 refindex=99
  other_body: real
  @ll
    1
)");
  Link();
  CompileFrameFirst = 0;
  // The frame is LOCAL items 0 to 6, so other, LOCAL 7, belongs to another function.
  CompileFrameEnd = 7;
  CheckItems(KindNum, {
      {0, "ExecNumGlobal 1 -1 0\n", "global"},
      {1, "ExecNumGlobalListItem 2 0 0\n", "global list element: its first copy, the list's record"},
      {2, "ExecNumLocal 5 -1 0\n", "local"},
      {3, "ExecNumLocalListItem 4 1 0\n", "local list element"},
      {4, "fails", "a local of another function"},
      {5, "fails", "a global whose entry is outside Numbers"},
      {6, "fails", "a GLOBAL index outside the table"},
      {7, "fails", "a local without initial value (it holds a slot)"},
      {8, "fails", "a LOCAL index outside the table"},
      {9, "fails", "no reference"},
  });
  PendingLocalCounts[KindNum] = 2;
  PendingLocalCounts[PendingLists] = 1;
  // ll's 4 and 1 grow by the pending counts to 4 + 2 = 6 and 1 + 1 = 2.
  EXPECT_EQ("ExecNumLocalListItem 6 2 0\n", CompileAlone(KindNum, 3)) << "a read adds the pending counts";
  // Item 10 is the assignment to ll; even with the same pending counts set, its offsets stay 4 and
  // 1.
  EXPECT_EQ("ExecCmdSetNumLocalListItem 4 1 0\nExecNumConst 1 0\n", CompileAlone(KindCmd, 10))
      << "an assignment adds none";
}

// list_size, list_index and list_auto refer to a list's items with the same
// checks as variables.
TEST_F(CompileCalls, ListStateReferences) {
  Numbers.Append(2);
  WarningsExpected = "items are compiled alone, and references the compiler refuses are the point";
  Assemble(R"(
global
  list
    size: list_size 000
    index: list_index datatable=6 dataindex=0
    auto: list_auto
    real datatable=6 dataindex=0
  plain: real datatable=6 dataindex=0
local
  function -> main_body
    list
      local_size: list_size 3
      local_index: list_index
  function
    list
      other_auto: list_auto
program
  main_body: @size
  @index
  @auto
  @local_size
  @local_index
  list_index @other_auto
  list_size reftable=2 refindex=99
  list_auto reftable=3 refindex=99
  list_auto
  list_size @plain
  @local_index
    2
  @auto
    1
)");
  Link();
  CompileFrameFirst = 0;
  // The frame covers LOCAL items 0 to 4, so other_auto, LOCAL 6, is outside it.
  CompileFrameEnd = 5;
  CheckItems(KindNum, {
      {0, "ExecNumConst 1 0\n", "list_size of a global list whose size reads 0"},
      {1, "ExecNumListIndexGlobal 0 0 0\n", "global list_index"},
      {2, "ExecNumListAutoGlobal 0 0 0\n", "global list_auto"},
      {3, "ExecNumConst 3 0\n", "list_size of a local list"},
      {4, "ExecNumListIndexLocal 0 1 0\n", "local list_index"},
      {5, "fails", "a list of another function"},
      {6, "fails", "a GLOBAL index outside the table"},
      {7, "fails", "a LOCAL index outside the table"},
      {8, "fails", "no reference"},
      {9, "fails", "an item of no list"},
  });
  PendingLocalCounts[PendingLists] = 2;
  // The pending list count of 2 raises local_index's second operand from 1 to 3.
  EXPECT_EQ("ExecNumListIndexLocal 0 3 0\n", CompileAlone(KindNum, 4)) << "read inside an argument";
  // Item 10 assigns local_index; the pending count is still 2 but leaves it at 1.
  EXPECT_EQ("ExecCmdSetListIndexLocal 0 1 0\nExecNumConst 2 0\n", CompileAlone(KindCmd, 10))
      << "commands add no pending count";
  EXPECT_EQ("ExecCmdSetListAutoGlobal 0 0 0\nExecNumConst 1 0\n", CompileAlone(KindCmd, 12));
}

}  // namespace
