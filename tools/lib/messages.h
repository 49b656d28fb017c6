// The assembler's messages in proportion to the source: every name or text
// a message quotes is cut to a bound, and the warnings of one assembly are
// bounded in number, the rest told by one closing line.
#pragma once
#include <stdint.h>
#include <string>
#include <string_view>
#include <vector>

// The longest name or text a message quotes whole; a longer one is cut to
// its first characters and "...".
const size_t MostQuotedChars = 40;
// The most warnings one assembly gives; one closing line tells the rest.
const size_t MostMessages = 100;

// The most names a message lists; more are told by ", ...".
const size_t MostListedNames = 8;

// s as a message shows it: whole, or cut (at a character's start) with "...".
std::string Shown(std::string_view s);
// The same in backquotes: `s`.
std::string Quoted(std::string_view s);
// Names as a message lists them: "`a`, `b`", each quoted, at most
// MostListedNames of them and then ", ...".
std::string ListedNames(const std::vector<std::string>& names);

// Messages "line N: what" in the order of their lines (of one line, in the
// order given): the first MostMessages of them are kept, the others only
// counted, so that Lines() ends with one closing line for them, at the line
// of the first one left out; every one left out stands at that line or
// after it.
class MessageList {
 public:
  void Add(int line, const std::string& what);
  uint64_t Count() const { return Given; }
  bool Empty() const { return Given == 0; }
  std::vector<std::string> Lines() const;

 private:
  struct Entry {
    int Line;
    uint64_t Order;
    std::string What;
  };
  std::vector<Entry> Heap;  // the last in order at the front
  uint64_t Given = 0, LeftOut = 0;
  int FirstLeftOut = 0;
};

// Whether m is the closing line of a list cut short ("line N: K more
// warnings, the first at this line, are not shown ...").
bool IsClosingLine(const std::string& m);
