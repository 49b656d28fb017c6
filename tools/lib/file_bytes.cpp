// Whole-file reading and writing for the host tools and tests.
#include "lib/file_bytes.h"
#include <dirent.h>
#include <stdio.h>
#include <sys/stat.h>
#include <algorithm>

// Room for the whole of a regular file first, so a large one is not copied
// as it grows; a file of no known size grows as it is read. A file of more
// than limit bytes is not read on.
template <class Bytes>
static FileRead ReadWhole(const std::string& path, Bytes& out, uint64_t limit) {
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return FileUnreadable;
  out.clear();
  struct stat st;
  FileRead result = FileWhole;
  if (fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode)) {
    if ((uint64_t)st.st_size > limit) result = FileTooLarge;
    else out.reserve((size_t)st.st_size);
  }
  char buf[65536];
  size_t n;
  while (result == FileWhole && (n = fread(buf, 1, sizeof buf, f)) > 0) {
    out.insert(out.end(), buf, buf + n);
    if (out.size() > limit) result = FileTooLarge;
  }
  if (result == FileWhole && ferror(f)) result = FileUnreadable;
  fclose(f);
  return result;
}

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& out) {
  return ReadWhole(path, out, UINT64_MAX) == FileWhole;
}

FileRead ReadFileText(const std::string& path, std::string& out, uint64_t limit) {
  return ReadWhole(path, out, limit);
}

bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& data) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = data.empty() || fwrite(data.data(), 1, data.size(), f) == data.size();
  return fclose(f) == 0 && ok;
}

static bool EndsWith(const std::string& name, const std::string& ending) {
  return name.size() > ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0;
}

void ListFilesBelow(const std::string& root, const std::string& dir,
                    const std::vector<std::string>& endings, std::vector<std::string>& out) {
  DIR* d = opendir((root + "/" + dir).c_str());
  if (!d) return;
  std::vector<std::string> names;
  while (dirent* e = readdir(d))
    if (e->d_name[0] != '.') names.push_back(e->d_name);
  closedir(d);
  std::sort(names.begin(), names.end());
  for (const std::string& n : names) {
    std::string rel = dir.empty() ? n : dir + "/" + n;
    struct stat st;
    if (stat((root + "/" + rel).c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      ListFilesBelow(root, rel, endings, out);
      continue;
    }
    for (const std::string& ending : endings)
      if (EndsWith(n, ending)) {
        out.push_back(rel);
        break;
      }
  }
}
