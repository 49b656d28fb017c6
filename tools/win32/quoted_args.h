// A program's command line as yltrun and the window probe write it: each
// word in double quotes, an inner '"' as \", so that the program reads the
// words it was given.
#pragma once
#include <string>

inline void AppendQuoted(std::string& line, const char* arg) {
  if (!line.empty()) line += ' ';
  line += '"';
  for (const char* p = arg; *p; p++) {
    if (*p == '"') line += '\\';
    line += *p;
  }
  line += '"';
}
