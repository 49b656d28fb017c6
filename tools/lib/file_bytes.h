// Whole-file reading and writing for the host tools and tests.
#pragma once
#include <stdint.h>
#include <string>
#include <vector>

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& out);
enum FileRead { FileWhole, FileUnreadable, FileTooLarge };
// A text file of at most limit bytes.
FileRead ReadFileText(const std::string& path, std::string& out, uint64_t limit);
bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& data);

// Every file below root/dir (dir "" for root itself) whose name ends with one
// of endings, as paths relative to root, sorted; names starting with '.' are
// passed over.
void ListFilesBelow(const std::string& root, const std::string& dir,
                    const std::vector<std::string>& endings, std::vector<std::string>& out);
