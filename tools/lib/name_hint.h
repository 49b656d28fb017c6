// The hint of a refusal that names an unknown word: the known names nearest
// to it by edit distance ("did you mean `text_length`?"), given only when
// one is near.
#pragma once
#include <stdint.h>
#include <string>
#include <string_view>
#include <vector>

class NameHint {
 public:
  explicit NameHint(std::string_view word) : Word(word) {}
  // A known name, compared with the word.
  void Offer(const char* name);
  // ": did you mean `a`?" (or `a` or `b`, ...), the nearest names in the
  // order offered, at most MostNames; empty when none is near.
  std::string Text() const;

 private:
  static const size_t MostNames = 4;
  std::string_view Word;
  size_t Best = SIZE_MAX;
  std::vector<const char*> Nearest;
};

// The hint of an unknown element: the nearest names of the engine's element
// list.
std::string ElementNameHint(std::string_view word);
