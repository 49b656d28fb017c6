// The comment that stands above each execution function's definition in the
// engine's sources, found by reading them (for the element reference).
#pragma once
#include <map>
#include <string>

struct ExecDefinition {
  std::string File;  // relative to the source folder
  int Line = 0;      // of the definition, or of the macro use that defines it
  std::string Comment;  // the comment lines joined by spaces, without "//"; empty when none
  // The comment's first line: definitions with the same File and CommentLine
  // share one comment (a group). 0 when there is none.
  int CommentLine = 0;
};

// The definitions of the execution functions of code/exec_functions.def
// found in srcDir (the engine's src/), keyed by ExecKey. A definition is a
// line in column 1 with the function's return type, name and parameters, or a
// use in column 1 of a macro whose expansion defines it. Its comment is the
// nearest block of "//" lines in column 1 above it before a blank line, so
// a comment covers the definitions that follow it up to the next blank line.
bool FindExecDefinitions(const std::string& srcDir, std::map<std::string, ExecDefinition>& out,
                         std::string& error);

// "Kind Name", as in exec_functions.def: "Text ExecPassThrough".
inline std::string ExecKey(const std::string& kind, const std::string& name) {
  return kind + " " + name;
}
