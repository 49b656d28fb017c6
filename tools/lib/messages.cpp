// The bounds of the assembler's messages: names cut, warnings counted.
#include "lib/messages.h"
#include <algorithm>

std::string Shown(std::string_view s) {
  if (s.size() <= MostQuotedChars) return std::string(s);
  size_t cut = MostQuotedChars - 3;
  // Not inside a UTF-8 character: back to the start of the one cut.
  while (cut > 0 && ((uint8_t)s[cut] & 0xC0) == 0x80) cut--;
  return std::string(s.substr(0, cut)) + "...";
}

std::string Quoted(std::string_view s) { return "`" + Shown(s) + "`"; }

std::string ListedNames(const std::vector<std::string>& names) {
  std::string list;
  for (size_t k = 0; k < names.size() && k < MostListedNames; k++) list += (k ? ", " : "") + Quoted(names[k]);
  return list + (names.size() > MostListedNames ? ", ..." : "");
}

static const char ClosingWords[] = " more warnings, the first at this line, are not shown (at most ";

// The order of the messages: by line, then as given.
static bool Before(int lineA, uint64_t a, int lineB, uint64_t b) {
  return lineA != lineB ? lineA < lineB : a < b;
}

void MessageList::Add(int line, const std::string& what) {
  auto before = [](const Entry& a, const Entry& b) { return Before(a.Line, a.Order, b.Line, b.Order); };
  uint64_t order = Given++;
  auto leftOut = [this](int at) {
    if (LeftOut++ == 0 || at < FirstLeftOut) FirstLeftOut = at;
  };
  if (Heap.size() >= MostMessages) {
    // Full: this one is left out, unless it comes before the last kept.
    if (!Before(line, order, Heap.front().Line, Heap.front().Order)) return leftOut(line);
    leftOut(Heap.front().Line);
    std::pop_heap(Heap.begin(), Heap.end(), before);
    Heap.pop_back();
  }
  Heap.push_back({line, order, "line " + std::to_string(line) + ": " + what});
  std::push_heap(Heap.begin(), Heap.end(), before);
}

std::vector<std::string> MessageList::Lines() const {
  std::vector<Entry> sorted = Heap;
  std::sort(sorted.begin(), sorted.end(),
            [](const Entry& a, const Entry& b) { return Before(a.Line, a.Order, b.Line, b.Order); });
  std::vector<std::string> lines;
  for (Entry& e : sorted) lines.push_back(std::move(e.What));
  if (LeftOut > 0)
    lines.push_back("line " + std::to_string(FirstLeftOut) + ": " + std::to_string(LeftOut) + ClosingWords +
                    std::to_string(MostMessages) + " are)");
  return lines;
}

bool IsClosingLine(const std::string& m) { return m.find(ClosingWords) != std::string::npos; }
