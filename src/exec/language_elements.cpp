// The language element: switching the program's language and reading its id.
#include "image/language_switch.h"
#include "base/current_language.h"
#include "exec/eval_next.h"
#include "code/exec_functions.h"

// Number operand, a language id (rounded): that language becomes current (the
// start-up language for an id the engine does not know), and every text the
// program holds unchanged from its image is read again in it.
void ExecCmdLanguage() { SwitchLanguage(EvalNextInt()); }

// The current language id, unsigned.
double ExecNumLanguage() { return (uint32_t)LanguageId; }
