// Replacing a file whole or not at all.
#pragma once

#include <string>
#include <string_view>

#include "platform/types.h"

namespace platform {

// Writes the new content of a file beside it under a temporary name; Commit
// syncs it, renames it over the file and syncs the folder, so that after a
// failure or a crash the file holds either its old or its whole new
// content. Without Commit the temporary file is removed and the file is
// left as it was. Narrow device paths are Windows-1252 text.
class AtomicFileWriter {
 public:
  // A file made anew gets `newFileMode`; a replaced one keeps its own.
  explicit AtomicFileWriter(const std::u16string& devicePath, unsigned newFileMode = 0644);
  explicit AtomicFileWriter(const std::string& devicePath, unsigned newFileMode = 0644);
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  // False when the temporary file could not be made; error() says why.
  bool is_open() const { return temporaryFd_ >= 0; }
  // Appends bytes to the new content through the host file calls
  // (platform/host_file_calls.h); false (and the content dropped) when a
  // write failed.
  bool Write(std::string_view bytes);
  // Puts the new content in place; false (and the last error set) when any
  // write, sync or the rename failed, the file then being unchanged.
  bool Commit();
  // Drops the new content.
  void Discard();
  DWORD error() const { return error_; }

 private:
  void Start(const std::u16string& devicePath);
  bool Fail(DWORD error);

  int folder_ = -1;               // descriptor of the target's folder
  int temporaryFd_ = -1;          // the new content; -1 when none
  std::string targetName_;        // the target's name in its folder
  std::string temporaryName_;     // the new content's name; empty when none
  unsigned mode_ = 0644;
  DWORD error_ = 0;
};

// The name in its folder under which a writer makes the new content of the
// file named `leaf`: "." and the leaf (at most 200 bytes of it), ".tmp-",
// then `unique`, six letters or digits.
std::string AtomicTemporaryName(const std::string& leaf, const std::string& unique);
// For a name AtomicTemporaryName gives, the leaf it was made for (a writer
// cut short leaves such a file beside its target); otherwise empty.
std::string AtomicTemporaryTarget(const std::string& name);

// Replaces the file with `bytes` through an AtomicFileWriter's Write.
bool WriteDeviceFileAtomically(const std::u16string& devicePath, std::string_view bytes,
                               unsigned newFileMode = 0644);
bool WriteDeviceFileAtomically(const std::string& devicePath, std::string_view bytes,
                               unsigned newFileMode = 0644);

}  // namespace platform
