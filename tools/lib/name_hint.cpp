// Edit distances and parts shared between an unknown word and known names,
// for the hint of its refusal.
#include "lib/name_hint.h"
#include <stdint.h>
#include <algorithm>

// The edits that make b from a: a character put in, left out or changed, or
// two neighbours swapped (text_lenght is one from text_length). Past most it
// gives most + 1.
static size_t EditDistance(std::string_view a, std::string_view b, size_t most) {
  size_t n = a.size(), m = b.size();
  if ((n > m ? n - m : m - n) > most) return most + 1;
  // Three rows of the table: two before the current one, for the swaps.
  std::vector<size_t> before(m + 1), last(m + 1), row(m + 1);
  for (size_t j = 0; j <= m; j++) last[j] = j;
  for (size_t i = 1; i <= n; i++) {
    row[0] = i;
    for (size_t j = 1; j <= m; j++) {
      size_t changed = last[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
      row[j] = std::min({last[j] + 1, row[j - 1] + 1, changed});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) row[j] = std::min(row[j], before[j - 2] + 1);
    }
    std::swap(before, last);
    std::swap(last, row);
  }
  return std::min(last[m], most + 1);
}

// Whether name holds each part of word (split at '_') as a part of its own,
// in the same order; word has two parts or more.
static bool HoldsParts(std::string_view word, std::string_view name) {
  if (word.find('_') == std::string_view::npos) return false;
  size_t at = 0;  // where name's next part starts
  for (size_t from = 0; from <= word.size();) {
    size_t to = word.find('_', from);
    if (to == std::string_view::npos) to = word.size();
    std::string_view part = word.substr(from, to - from);
    if (part.empty()) return false;
    bool found = false;
    while (!found && at <= name.size()) {
      size_t end = name.find('_', at);
      if (end == std::string_view::npos) end = name.size();
      found = name.substr(at, end - at) == part;
      at = end + 1;
    }
    if (!found) return false;
    from = to + 1;
  }
  return true;
}

void NameHint::Offer(std::string_view name) {
  if (Word.size() <= MostHintedChars && name != Word && (Holders == 0 || name != Holder) && HoldsParts(Word, name) &&
      Holders++ == 0)
    Holder = std::string(name);
  // Near: one edit in a word of three to five characters, two in a longer
  // one; a word of one or two is near too many names to hint any, and one
  // longer than any name is near none.
  size_t most = Word.size() <= 2 || Word.size() > MostHintedChars ? 0 : Word.size() <= 5 ? 1 : 2;
  if (most == 0 || name == Word) return;
  size_t d = EditDistance(Word, name, most);
  if (d > most || d > Best) return;
  if (d < Best) Nearest.clear(), Best = d;
  if (Nearest.size() < MostNames && std::find(Nearest.begin(), Nearest.end(), name) == Nearest.end())
    Nearest.emplace_back(name);
}

std::string NameHint::Text() const {
  std::vector<std::string> names = Nearest;
  if (Holders == 1 && std::find(names.begin(), names.end(), Holder) == names.end()) names.push_back(Holder);
  if (names.empty()) return std::string();
  std::string list;
  for (size_t k = 0; k < names.size(); k++)
    list += std::string(k == 0 ? "" : k + 1 == names.size() ? " or " : ", ") + "`" + names[k] + "`";
  return ": did you mean " + list + "?";
}

std::string ElementNameHint(std::string_view word) {
  NameHint hint(word);
#define ELEMENT(id, identifier, name) hint.Offer(name);
#include "image/element_list.def"
#undef ELEMENT
  return hint.Text();
}
