// The program assembler: test programs in a small indented text format
// (described in tools/README.md) turned into program images.
#pragma once
#include <stdint.h>
#include <string>
#include <vector>
#include "lib/compile_warnings.h"
#include "lib/image_writer.h"
#include "lib/program_compile.h"
#include "lib/source_reader.h"  // ReadCounts

// The largest source yltasm reads (its bound, with every other, is in
// program_asm_internal.h).
extern const uint64_t MaxSourceBytes;


// What an assembly made of the items, for checks apart from the warnings:
// the engine's compile of the image and the three item tables as written.
struct AssembledItems {
  std::vector<uint8_t> Image;  // as compiled: before the raw directives
  WatchedCompile Compiled;
  WrittenProgram Written;
};

// Fills writer from the program text; the caller may change it further before
// writer.Write(). On failure error holds "line N: what is wrong". warnings,
// when given, gets "line N: what" for each thing the engine's compiler drops
// or passes over of what the program wrote (compile_warnings.h), and
// "line N: the engine refuses this image: why" when the engine's image check
// refuses what the records and items make; they do not stop it. listing,
// when given, gets the compiled steps of each function, each with the line of
// the item that made it. notes, when given, gets "line N: ..." when only the
// raw directives (table, bytes, trailer, size) make an image the engine
// refuses, which is what they are for. counts, when given, gets what the
// readers finished and took; items, when given, the compile and the items
// as written.
bool AssembleProgram(const std::string& source, ImageWriter& writer, std::string& error,
                     std::vector<std::string>* warnings = nullptr, std::string* listing = nullptr,
                     std::vector<std::string>* notes = nullptr, ReadCounts* counts = nullptr,
                     AssembledItems* items = nullptr);

// The first line of a listing: the language its texts are read in.
extern const char ListingLanguageLine[];

// Assembles the program text and gives the engine's compile of it.
bool AssembleAndCompile(const std::string& source, WatchedCompile& compiled, std::string& error);

// Assembles the program text and writes the image bytes.
bool AssembleImage(const std::string& source, std::vector<uint8_t>& image, std::string& error,
                   std::vector<std::string>* warnings = nullptr, std::vector<std::string>* notes = nullptr);

// As AssembleImage, for tests: a program that does not assemble is a test
// failure reported by the caller; the image is then empty. So is a program
// that assembles with warnings, unless warningsExpected says why the test
// writes what the compiler drops.
std::vector<uint8_t> AssembleOrEmpty(const std::string& source, std::string* error = nullptr,
                                     const char* warningsExpected = nullptr);

// For tests: the warnings as a failure message, empty when there are none or
// when warningsExpected says why the test expects them.
std::string UnexpectedWarnings(const std::vector<std::string>& warnings, const char* warningsExpected);
