// Build step: writes the source of NewRegistryImage(), the bytes of a
// database holding the registry's schema in write-ahead-log mode, to the
// file its one argument names.
#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "RegistrySchema.h"

namespace {

// Bytes 18 and 19 of a database file say how it is written; 2 is the
// write-ahead log.
constexpr std::size_t kFormatVersionOffsets[] = {18, 19};
constexpr unsigned char kWalFormatVersion = 2;

// Builds the schema in memory and returns the serialized database file, or an empty string when a
// step fails. The write-ahead-log mode is patched into the bytes afterwards, because an in-memory
// database cannot be switched to it.
std::string DatabaseImage() {
  sqlite3* db = nullptr;
  std::string image;
  if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK &&
      sqlite3_exec(db, platform::detail::kRegistrySchema, nullptr, nullptr, nullptr) == SQLITE_OK) {
    sqlite3_int64 size = 0;
    if (unsigned char* bytes = sqlite3_serialize(db, "main", &size, 0)) {
      image.assign(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
      sqlite3_free(bytes);
    }
  }
  // Reached after a failed open too, since SQLite usually hands out a handle even then; closing
  // null does nothing.
  sqlite3_close_v2(db);
  // Offset 19 must exist, so at least 20 bytes are needed. This also catches the empty image of a
  // failed step.
  if (image.size() <= kFormatVersionOffsets[1]) return {};
  for (std::size_t offset : kFormatVersionOffsets) image[offset] = static_cast<char>(kWalFormatVersion);
  return image;
}

std::string Source(const std::string& image) {
  std::string source =
      "// Made by NewRegistryImage_maker when the layer was built.\n"
      "#include \"NewRegistryImage.h\"\n\n"
      "namespace platform::detail {\nnamespace {\n\nconstexpr unsigned char kImage[] = {";
  for (std::size_t i = 0; i < image.size(); ++i) {
    if (i % 24 == 0) source += "\n    ";
    // Without the cast a byte such as 255 could print as -1, which does not fit an unsigned char
    // initializer.
    source += std::to_string(static_cast<unsigned char>(image[i])) + ",";
  }
  source +=
      "\n};\n\n}  // namespace\n\n"
      "std::string_view NewRegistryImage() { return {reinterpret_cast<const char*>(kImage), sizeof kImage}; }\n\n"
      "}  // namespace platform::detail\n";
  return source;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.cpp\n", argv[0]);
    return 2;
  }
  const std::string image = DatabaseImage();
  if (image.empty()) {
    std::fprintf(stderr, "%s: the database could not be made\n", argv[0]);
    return 1;
  }
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << Source(image);
  // Closing flushes the buffer, so the test below also sees errors of the last write.
  out.close();
  if (!out) {
    std::fprintf(stderr, "%s: %s could not be written\n", argv[0], argv[1]);
    // Removes a partial file so that no later build step compiles it.
    std::remove(argv[1]);
    return 1;
  }
  return 0;
}
