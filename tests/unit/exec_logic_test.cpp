// Logic expressions compiled and run: number chains with the NaN rule and
// short-circuit, and, or, exclusive or, not, and the comparisons of texts.
#include "expression_fixture.h"

namespace {

struct BoolCase {
  const char* Expression;
  int Expected;
  double Calls;  // how many of f, yes and no ran
};

class ExecLogic : public ExpressionTest {
 public:
  void Check(const BoolCase* cases, size_t count) {
    for (size_t i = 0; i < count; i++) {
      const BoolCase& c = cases[i];
      // Bool compiles and runs the expression; the expression itself is streamed as the failure
      // message, so a failing row names itself.
      EXPECT_EQ(c.Expected, Bool(c.Expression)) << c.Expression;
      // Calls shows how far short-circuit went: a row whose deciding operand comes before @f, @yes
      // or @no expects fewer calls than the operands it lists.
      EXPECT_EQ(c.Calls, Calls) << "calls in " << c.Expression;
    }
  }
};
// The sizeof quotient counts entries only for a real array, not a pointer, so each table must be a
// local array; NumberChains passes 15.
#define CHECK_CASES(cases) Check(cases, sizeof cases / sizeof cases[0])

// f gives 7 and counts its calls.
TEST_F(ExecLogic, NumberChains) {
  // A chain holds when every adjacent pair holds and stops at the first failing pair: in (< (1)
  // (3) (2) (@f)) the pair 3 < 2 fails, so f never runs, while (> (9) (8) (@f)) checks all pairs
  // and runs f once.
  const BoolCase cases[] = {
      {"(= (3) (3) (4) (@f))", 0, 0},
      {"(= (3) (num 3.0) (3))", 1, 0},
      {"(= (7) (@f) (7))", 1, 1},
      {"(<> (1) (2) (1))", 1, 0},
      {"(<> (1) (1) (2) (@f))", 0, 0},
      {"(< (1) (2) (3))", 1, 0},
      {"(< (1) (3) (2) (@f))", 0, 0},
      {"(< (1) (2) (2))", 0, 0},
      {"(<= (1) (2) (2))", 1, 0},
      {"(<= (2) (1) (@f))", 0, 0},
      {"(>= (3) (3) (1))", 1, 0},
      {"(>= (1) (2))", 0, 0},
      {"(> (3) (2) (1))", 1, 0},
      {"(> (3) (3))", 0, 0},
      {"(> (9) (8) (@f))", 1, 1},
  };
  CHECK_CASES(cases);
}

TEST_F(ExecLogic, OneOperandTests) {
  // A lone operand is tested against zero: (< (num -0.5)) holds because -0.5 < 0, and (> (num
  // 1e-300)) holds for any positive value.
  const BoolCase cases[] = {
      {"(= (0))", 1, 0},           {"(= (num 0.5))", 0, 0},    {"(<> (num -0.5))", 1, 0},
      {"(<> (0))", 0, 0},          {"(< (num -0.5))", 1, 0},   {"(< (0))", 0, 0},
      {"(>= (0))", 1, 0},         {"(>= (num -1))", 0, 0},   {"(> (0))", 0, 0},
      {"(> (num 1e-300))", 1, 0},  {"(<= (0))", 1, 0},         {"(<= (1))", 0, 0},
  };
  CHECK_CASES(cases);
}

// A NaN on either side counts as equal and as less at once.
TEST_F(ExecLogic, NaNIsEqualAndLess) {
  // In (< (1) (@not_a_number) (0)) both pairs involve NaN, so both count as less and the chain
  // holds, though 1 < 0 alone would fail.
  const BoolCase cases[] = {
      {"(= (sqrt (num -1)) (5))", 1, 0},
      {"(<> (sqrt (num -1)) (5))", 0, 0},
      {"(> (sqrt (num -1)) (0))", 0, 0},
      {"(= (5) (@not_a_number))", 1, 0},
      {"(< (@not_a_number) (5))", 1, 0},
      {"(< (5) (@not_a_number))", 1, 0},
      {"(<= (@not_a_number) (5))", 1, 0},
      {"(>= (@not_a_number) (5))", 0, 0},
      {"(>= (5) (@not_a_number))", 0, 0},
      {"(> (5) (@not_a_number))", 0, 0},
      {"(= (@not_a_number))", 1, 0},
      {"(< (@not_a_number))", 1, 0},
      {"(<= (@not_a_number))", 1, 0},
      {"(<> (@not_a_number))", 0, 0},
      {"(> (@not_a_number))", 0, 0},
      {"(>= (@not_a_number))", 0, 0},
      {"(< (1) (@not_a_number) (0))", 1, 0},
      {"(= (@pinf) (@pinf))", 1, 0},
      {"(< (@ninf) (@pinf))", 1, 0},
  };
  CHECK_CASES(cases);
}

// yes and no give true and false and count their calls.
TEST_F(ExecLogic, Operators) {
  // The #999 operand warns and is dropped at compile, so (and (true) (#999) (false)) is the and of
  // true and false.
  WarningsExpected = "#999, of no kind, is dropped from the operands of one and on purpose";
  // and stops at the first false and or at the first true, but xor runs every operand: true, yes,
  // no, yes gives three calls and three trues, so 1.
  const BoolCase cases[] = {
      {"(and (false) (@yes))", 0, 0},
      {"(and (true) (@yes) (@no) (@yes))", 0, 2},
      {"(and (true) (@yes))", 1, 1},
      {"(and (@no))", 0, 1},
      {"(and (@yes))", 1, 1},
      {"(or (true) (@yes))", 1, 0},
      {"(or (false) (@no) (@yes) (@no))", 1, 2},
      {"(or (false) (@no))", 0, 1},
      {"(xor (true) (true) (true))", 1, 0},
      {"(xor (true) (@yes) (@no) (@yes))", 1, 3},
      {"(xor (@yes) (true))", 0, 1},
      {"(xor (false))", 0, 0},
      {"(not (@yes))", 0, 1},
      {"(not (false))", 1, 0},
      {"(and (true) (#999) (false))", 0, 0},
      {"(and (= (1) (1)) (not (< (2) (1))))", 1, 0},
  };
  CHECK_CASES(cases);
}

// An and without any operand that compiles fails: if then runs its then group.
TEST_F(ExecLogic, EmptyAndIsDropped) {
  WarningsExpected = "#999, of no kind, is dropped from the operands on purpose";
  // With its only operand dropped, the and does not compile; the if then takes its then group and
  // sets r to 5.
  ASSERT_TRUE(RunExpressions("", "", "(if (if_cond (and (#999))) (then (@r (5))))"));
  EXPECT_EQ(5, R);
  ASSERT_TRUE(RunExpressions("", "", "(if (if_cond (and (#999) (false))) (then (@r (5))))"));
  EXPECT_EQ(0, R) << "with one operand left, and is that operand";
}

TEST_F(ExecLogic, Texts) {
  // A lone text is compared with the empty text, so (text_greater (@ta)) holds and (text_equal
  // (@ta)) does not; (text_greater (@tb) (@ta) (@ta)) fails at its second pair.
  const BoolCase cases[] = {
      {"(text_equal (@ta) (@ta) (@tb))", 0, 0},
      {"(text_equal (@ta) (@ta))", 1, 0},
      {"(text_equal (@ta) (text_const \"a\"))", 1, 0},
      {"(text_equal (@ta) (text_const \"A\"))", 0, 0},
      {"(text_equal (@empty))", 1, 0},
      {"(text_equal (@ta))", 0, 0},
      {"(text_greater (@tb) (@ta))", 1, 0},
      {"(text_greater (@ta) (@tb))", 0, 0},
      {"(text_greater (@tb) (@ta) (@ta))", 0, 0},
      {"(text_greater (text_const \"c\") (@tb) (@ta))", 1, 0},
      {"(text_greater (@ta) (@ta))", 0, 0},
      {"(text_greater (@ta))", 1, 0},
      {"(text_greater (@empty))", 0, 0},
      // 523 is CR LF: two characters, not the empty text.
      {"(text_equal (text_newline) (text_const \"\\r\\n\"))", 1, 0},
      {"(text_equal (text_newline))", 0, 0},
  };
  CHECK_CASES(cases);
}

}  // namespace
