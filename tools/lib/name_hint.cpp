// Edit distances between an unknown word and known names, for the hint of
// its refusal.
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

void NameHint::Offer(const char* name) {
  // Near: one edit in a word of three to five characters, two in a longer
  // one; a word of one or two is near too many names to hint any.
  size_t most = Word.size() <= 2 ? 0 : Word.size() <= 5 ? 1 : 2;
  if (most == 0) return;
  size_t d = EditDistance(Word, name, most);
  if (d > most || d > Best) return;
  if (d < Best) Nearest.clear(), Best = d;
  if (Nearest.size() < MostNames) Nearest.push_back(name);
}

std::string NameHint::Text() const {
  if (Nearest.empty()) return std::string();
  std::string names;
  for (size_t k = 0; k < Nearest.size(); k++)
    names += std::string(k == 0 ? "" : k + 1 == Nearest.size() ? " or " : ", ") + "`" + Nearest[k] + "`";
  return ": did you mean " + names + "?";
}

std::string ElementNameHint(std::string_view word) {
  NameHint hint(word);
#define ELEMENT(id, identifier, name) hint.Offer(name);
#include "image/element_list.def"
#undef ELEMENT
  return hint.Text();
}
