// The sprite variables' steps that reach the sprite engine: the assignment,
// the properties read and assigned in the four forms (position, direction,
// phase, status, motion and visibility) and the pop of sprite locals.
#include <math.h>
#include "exec/interpreter.h"
#include "code/exec_functions.h"
#include "exec/eval_next.h"
#include "graphics/sprite_engine.h"
#include "graphics/sprite_motion.h"
#include "exec/variable_access.h"

// The sprite is fixed first, then the value is evaluated, the effect applied
// and the list advanced. A sprite outside the list takes nothing.
template <Target (*Locate)(const ExecItem&), void (*Effect)(int32_t)>
static void SetProperty() {
  Target t = Locate(OwnStep());
  Effect(t.Entry);
  AdvanceList(t.Record);
}

// Each effect evaluates the value; the other coordinate is read afterwards.
static void SetX(int32_t i) {
  double x = RunNum();
  if (Sprites.Inside(i)) MoveSpriteTo(i, x, Sprites[i].TargetY);
}
static void SetY(int32_t i) {
  double y = RunNum();
  if (Sprites.Inside(i)) MoveSpriteTo(i, Sprites[i].TargetX, y);
}
static void SetDir(int32_t i) {
  double angle = RunNum();
  if (Sprites.Inside(i)) SetSpriteDirection(i, angle);
}
static void SetPhase(int32_t i) {
  int32_t phase = EvalNextInt();
  if (!Sprites.Inside(i)) return;
  Sprites[i].PendingPhase = phase;
  InvalidateSprite(i);
}
// An equal value, and NaN, change nothing.
static void SetStatus(int32_t i) {
  double v = RunNum();
  if (!Sprites.Inside(i) || isnan(v) || v == Sprites[i].Status) return;
  Sprites[i].Status = v;
  Sprites[i].StatusShown = v > -1;
  InvalidateSprite(i);
}
static void SetVisible(int32_t i) {
  bool on = RunBool() != 0;
  if (Sprites.Inside(i)) SetSpriteVisible(i, on);
}

// A sprite variable takes over the value's appearance and keeps its place
// and state.
template <Target (*Locate)(const ExecItem&)>
static void AssignSprite() {
  Target t = Locate(OwnStep());
  Sprite v;
  RunValue(v);
  if (Sprites.Inside(t.Entry)) SetSpriteData(t.Entry, v);
  AdvanceList(t.Record);
}

// Assignment of a sprite variable in its four forms (global, local, global
// and local list item): it takes over the sprite operand's appearance and
// keeps its place and state; nothing outside the list.
#define SPRITE_ASSIGNMENT(kind, form, locate) \
  void ExecCmdSet##kind##form() { AssignSprite<locate<kind##Kind>>(); }
ALL_FORMS(SPRITE_ASSIGNMENT, Sprite)

// The properties of sprite variables assigned from the one operand, in the
// four forms: the sprite is fixed first, then the operand evaluated.
#define PROPERTY_ASSIGNMENT(effect, form, locate) \
  void ExecCmdSetSprite##effect##form() { SetProperty<locate<SpriteKind>, Set##effect>(); }

// The sprite walks to that x (fields, its bottom-left corner) at the y it walks
// to; a shown one first turns to the nearest of its directions toward the
// target, also when its step= is 0 and it jumps (one of 2 directions sent up
// or down turns right), a hidden one jumps there and keeps its direction. The
// sprite is fixed before the operand is evaluated; nothing for one outside its
// list.
ALL_FORMS(PROPERTY_ASSIGNMENT, X)

// The sprite walks to that y (fields, y upward, its bottom edge) at the x it
// walks to, turning as sprite_x does: a shown sprite of 2 directions sent up
// or down turns right, even with step= 0; a hidden one jumps there and keeps
// its direction. The sprite is fixed before the operand is evaluated; nothing
// for one outside its list.
ALL_FORMS(PROPERTY_ASSIGNMENT, Y)

// The sprite turns to the nearest of its directions to that angle (radians,
// counter-clockwise from the right). Nothing for a sprite outside its list.
ALL_FORMS(PROPERTY_ASSIGNMENT, Dir)

// Phase number (rounded): the phase the sprite shows from its next step or
// phase change (at the next refresh for one that neither walks nor cycles);
// a number outside its phases is ignored. Nothing for a sprite outside its
// list.
ALL_FORMS(PROPERTY_ASSIGNMENT, Phase)

// The gauge over the sprite, 0 to 1 filled; above -1 the status bar shows, -1
// or below hides it. NaN and an equal value change nothing, as does a sprite
// outside its list.
ALL_FORMS(PROPERTY_ASSIGNMENT, Status)

// Shows (true) or hides the sprite. Nothing for a sprite outside its list.
ALL_FORMS(PROPERTY_ASSIGNMENT, Visible)

// Reads address the sprite as element reads do (the list advances); a sprite
// outside the list reads as the empty sprite.
template <Target (*Locate)(const ExecItem&), class R, R (*Value)(int32_t)>
static R GetProperty() {
  int32_t i = ReadEntry<SpriteKind, Locate>();
  return Sprites.Inside(i) ? Value(i) : R();
}

static double X(int32_t i) { return Sprites[i].X; }
static double Y(int32_t i) { return Sprites[i].Y; }
static double Dir(int32_t i) { return Sprites[i].Angle; }
static double Phase(int32_t i) { return NextSpritePhase(i); }
static double Status(int32_t i) { return Sprites[i].Status; }
static uint8_t Moving(int32_t i) { return Sprites[i].StepsLeft > 0; }
static uint8_t Visible(int32_t i) { return Sprites[i].Visible != 0; }

// The properties of sprite variables read in the four forms.
#define NUMBER_PROPERTY(value, form, locate) \
  double ExecNumSprite##value##form() { return GetProperty<locate<SpriteKind>, double, value>(); }
#define LOGIC_PROPERTY(value, form, locate) \
  uint8_t ExecBoolSprite##value##form() { return GetProperty<locate<SpriteKind>, uint8_t, value>(); }

// The sprite's x (fields) where it is now, during a walk too; 0 for a sprite
// outside its list.
ALL_FORMS(NUMBER_PROPERTY, X)

// The sprite's y (fields, y upward) where it is now, during a walk too; 0 for a
// sprite outside its list.
ALL_FORMS(NUMBER_PROPERTY, Y)

// The sprite's direction in radians, counter-clockwise from the right; 0 for a
// sprite outside its list.
ALL_FORMS(NUMBER_PROPERTY, Dir)

// The phase the sprite shows after its next step; 0 for a sprite outside its
// list.
ALL_FORMS(NUMBER_PROPERTY, Phase)

// The value of the sprite's gauge (-1 until set); 0 for a sprite outside its
// list.
ALL_FORMS(NUMBER_PROPERTY, Status)

// Whether the sprite is walking; false for a sprite outside its list.
ALL_FORMS(LOGIC_PROPERTY, Moving)

// Whether the sprite is shown; false for a sprite outside its list.
ALL_FORMS(LOGIC_PROPERTY, Visible)

// Param1 = the number of sprite locals to remove. Popped sprites leave the
// engine's lists first, so the next frame's sprites at the same indexes
// inherit no entry; their tiles are drawn again without them.
void ExecCmdPopLocalsSprite() {
  int32_t n = OwnStep().Param1;
  if (n <= 0) return;
  ForgetSpritesFrom(n > Sprites.Count ? 0 : Sprites.Count - n);
  Sprites.RemoveLast(n);
}
