// The hint of a refusal that names an unknown word: the known names nearest
// to it by edit distance ("did you mean `text_length`?"), and the one known
// name that holds all the word's parts (split at `_`) in order
// (`message_text` in `message_box_text`); given only when one is near.
#pragma once
#include <stdint.h>
#include <string>
#include <string_view>
#include <vector>

class NameHint {
 public:
  explicit NameHint(std::string_view word) : Word(word) {}
  // A known name, compared with the word.
  void Offer(std::string_view name);
  // ": did you mean `a`?" (or `a` or `b`, ...), the nearest names in the
  // order offered, at most MostNames, then the one name that holds the
  // word's parts; empty when none is near.
  std::string Text() const;

 private:
  static const size_t MostNames = 4;
  // A longer word is compared with no name.
  static const size_t MostHintedChars = 64;
  std::string_view Word;
  size_t Best = SIZE_MAX;
  std::vector<std::string> Nearest;
  // The names that hold the word's parts in order: the first, and how many.
  std::string Holder;
  int Holders = 0;
};

// The hint of an unknown element: the nearest names of the engine's element
// list.
std::string ElementNameHint(std::string_view word);
