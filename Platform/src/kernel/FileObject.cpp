/*
 * Closes the host descriptor when the file object is destroyed.
 */
#include "FileObject.h"

#include <unistd.h>

namespace platform::detail {

FileObject::~FileObject() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace platform::detail
