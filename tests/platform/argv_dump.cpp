// Test helper: writes its arguments, NUL-terminated each, to the file named
// by ARGV_DUMP_FILE, so a test sees exactly what a started program receives.
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  const char* file = std::getenv("ARGV_DUMP_FILE");
  if (file == nullptr) return 2;
  std::FILE* out = std::fopen(file, "wb");
  if (out == nullptr) return 3;
  for (int i = 0; i < argc; ++i) std::fwrite(argv[i], 1, std::strlen(argv[i]) + 1, out);
  return std::fclose(out) == 0 ? 0 : 4;
}
