// Finds the execution functions' definitions and their comments in the
// engine's sources: plain definitions, and those that function-like macros
// define (expanded here as the preprocessor would, for the simple macros the
// engine writes: parameters, __VA_ARGS__, ## and macros used inside macros).
#include "lib/exec_comments.h"
#include <ctype.h>
#include <string.h>
#include <set>
#include <vector>
#include "lib/file_bytes.h"

namespace {

struct Macro {
  std::vector<std::string> Params;
  std::string Body;
};

typedef std::map<std::string, Macro> MacroTable;

// The kind of each execution function by name, from the list itself.
struct ListedFunction {
  const char* Name;
  const char* Kind;
};
const ListedFunction ListedFunctions[] = {
#define EXEC_FUNCTION(name, kind) {#name, #kind},
#include "code/exec_functions.def"
#undef EXEC_FUNCTION
};

bool IsIdentChar(char c) { return isalnum((unsigned char)c) || c == '_'; }

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

bool StartsWith(const std::string& s, const char* prefix) {
  return s.compare(0, strlen(prefix), prefix) == 0;
}

std::vector<std::string> SplitLines(const std::vector<uint8_t>& bytes) {
  std::vector<std::string> lines(1);
  for (uint8_t b : bytes) {
    if (b == '\n') lines.push_back(std::string());
    else if (b != '\r') lines.back() += (char)b;
  }
  return lines;
}

// The parenthesised list at s[i] == '(', split at its top-level commas;
// i ends after the closing parenthesis. False when it does not close.
bool ReadArguments(const std::string& s, size_t& i, std::vector<std::string>& args) {
  int depth = 0;
  std::string current;
  for (; i < s.size(); i++) {
    char c = s[i];
    if (c == '(' && depth++ == 0) continue;
    if (c == ')' && --depth == 0) {
      args.push_back(Trim(current));
      i++;
      return true;
    }
    if (c == ',' && depth == 1) {
      args.push_back(Trim(current));
      current.clear();
    } else {
      current += c;
    }
  }
  return false;
}

// "#define NAME(a, b) body", its continuation lines joined.
void CollectMacros(const std::vector<std::string>& lines, MacroTable& macros) {
  for (size_t i = 0; i < lines.size(); i++) {
    if (!StartsWith(lines[i], "#define ")) continue;
    std::string text = lines[i];
    while (!text.empty() && text.back() == '\\' && i + 1 < lines.size())
      text = text.substr(0, text.size() - 1) + " " + lines[++i];
    size_t at = 8, start = at;
    while (at < text.size() && IsIdentChar(text[at])) at++;
    if (at >= text.size() || text[at] != '(') continue;  // an object-like macro
    std::string name = text.substr(start, at - start);
    Macro m;
    if (!ReadArguments(text, at, m.Params)) continue;
    m.Body = text.substr(at);
    macros[name] = m;
  }
}

std::string Expand(const MacroTable& macros, const std::string& text, int depth);

// The next identifier of s from i on, i then after it; what stands before it
// goes to out. Empty at the end of s.
std::string NextIdentifier(const std::string& s, size_t& i, std::string& out) {
  while (i < s.size() && !IsIdentChar(s[i])) out += s[i++];
  size_t start = i;
  while (i < s.size() && IsIdentChar(s[i])) i++;
  return s.substr(start, i - start);
}

// A macro's body with its arguments in place and the ## pastes made.
std::string Substitute(const Macro& m, const std::vector<std::string>& args) {
  std::string out;
  for (size_t i = 0; i < m.Body.size();) {
    std::string word = NextIdentifier(m.Body, i, out);
    for (size_t p = 0; p < m.Params.size(); p++) {
      if (m.Params[p] == "..." && word == "__VA_ARGS__") {
        std::string rest;
        for (size_t a = p; a < args.size(); a++) rest += (a > p ? ", " : "") + args[a];
        word = rest;
      } else if (m.Params[p] == word) {
        word = p < args.size() ? args[p] : std::string();
      }
    }
    out += word;
  }
  std::string pasted;
  for (size_t i = 0; i < out.size(); i++) {
    if (out.compare(i, 2, "##") == 0) {
      while (!pasted.empty() && pasted.back() == ' ') pasted.pop_back();
      i += 2;
      while (i < out.size() && out[i] == ' ') i++;
      i--;
      continue;
    }
    pasted += out[i];
  }
  return pasted;
}

std::string Expand(const MacroTable& macros, const std::string& text, int depth) {
  if (depth > 8) return text;
  std::string out;
  for (size_t i = 0; i < text.size();) {
    std::string word = NextIdentifier(text, i, out);
    MacroTable::const_iterator m = macros.find(word);
    size_t open = i;
    while (open < text.size() && text[open] == ' ') open++;
    std::vector<std::string> args;
    if (m == macros.end() || open >= text.size() || text[open] != '(' ||
        !ReadArguments(text, open, args)) {
      out += word;
      continue;
    }
    out += " " + Expand(macros, Substitute(m->second, args), depth + 1) + " ";
    i = open;
  }
  return out;
}

// The kind that a definition's signature gives: commands, numbers and logic
// values by their return type, the other kinds by their result slot.
std::string SignatureKind(const std::string& returns, const std::string& param) {
  if (param.empty()) {
    if (returns == "void") return "Cmd";
    return returns == "double" ? "Num" : "Bool";
  }
  std::string kind = param.substr(0, param.find("::"));
  if (kind.size() > 4 && kind.compare(kind.size() - 4, 4, "Kind") == 0)
    kind = kind.substr(0, kind.size() - 4);
  return kind;
}

// The definitions of listed functions in text: "RETURNS NAME(PARAM...)" not
// followed by ';'. With atStart, only one that begins the text counts.
std::vector<std::string> DefinitionsIn(const std::string& text, bool atStart,
                                       const std::set<std::string>& listed) {
  static const char* const Returns[] = {"void", "double", "uint8_t"};
  std::vector<std::string> keys;
  for (size_t i = 0; i < text.size(); i++) {
    if (atStart && i > 0) break;
    if (i > 0 && IsIdentChar(text[i - 1])) continue;
    for (const char* r : Returns) {
      size_t n = strlen(r);
      if (text.compare(i, n, r) != 0 || i + n >= text.size() || text[i + n] != ' ') continue;
      size_t at = i + n;
      while (at < text.size() && text[at] == ' ') at++;
      size_t start = at;
      while (at < text.size() && IsIdentChar(text[at])) at++;
      if (at == start || at >= text.size() || text[at] != '(') continue;
      std::string name = text.substr(start, at - start);
      size_t p = at + 1;
      while (p < text.size() && text[p] == ' ') p++;
      size_t paramStart = p;
      while (p < text.size() && (IsIdentChar(text[p]) || text[p] == ':')) p++;
      size_t close = text.find(')', at);
      if (close == std::string::npos) continue;
      size_t after = text.find_first_not_of(' ', close + 1);
      if (after != std::string::npos && text[after] == ';') continue;  // a declaration
      std::string key = ExecKey(SignatureKind(r, text.substr(paramStart, p - paramStart)), name);
      if (listed.count(key)) keys.push_back(key);
    }
  }
  return keys;
}

// The nearest block of "//" lines in column 1 above line i, before a blank
// line: its text, and the number of its first line (0 when there is none).
void CommentAbove(const std::vector<std::string>& lines, size_t i, ExecDefinition& d) {
  size_t j = i;
  while (j > 0 && !Trim(lines[j - 1]).empty()) {
    j--;
    if (!StartsWith(lines[j], "//")) continue;
    size_t first = j;
    while (first > 0 && StartsWith(lines[first - 1], "//")) first--;
    for (size_t k = first; k <= j; k++) {
      std::string part = Trim(lines[k].substr(2));
      if (!part.empty()) d.Comment += (d.Comment.empty() ? "" : " ") + part;
    }
    d.CommentLine = (int)first + 1;
    return;
  }
}

}  // namespace

bool FindExecDefinitions(const std::string& srcDir, std::map<std::string, ExecDefinition>& out,
                         std::string& error) {
  std::set<std::string> listed;
  for (const ListedFunction& f : ListedFunctions) listed.insert(ExecKey(f.Kind, f.Name));
  std::vector<std::string> files;
  ListFilesBelow(srcDir, "", {".cpp", ".h"}, files);
  if (files.empty()) {
    error = "no sources in " + srcDir;
    return false;
  }
  std::vector<std::vector<std::string>> lines(files.size());
  MacroTable macros;
  for (size_t f = 0; f < files.size(); f++) {
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(srcDir + "/" + files[f], bytes)) {
      error = "cannot read " + files[f];
      return false;
    }
    lines[f] = SplitLines(bytes);
    CollectMacros(lines[f], macros);
  }
  for (size_t f = 0; f < files.size(); f++) {
    for (size_t i = 0; i < lines[f].size(); i++) {
      const std::string& s = lines[f][i];
      if (s.empty() || !IsIdentChar(s[0])) continue;
      std::vector<std::string> keys = DefinitionsIn(s, true, listed);
      if (keys.empty()) keys = DefinitionsIn(Expand(macros, s, 0), false, listed);
      for (const std::string& key : keys) {
        if (out.count(key)) continue;
        ExecDefinition& d = out[key];
        d.File = files[f];
        d.Line = (int)i + 1;
        CommentAbove(lines[f], i, d);
      }
    }
  }
  return true;
}
