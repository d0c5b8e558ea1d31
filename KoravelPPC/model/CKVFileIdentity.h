// What tells one version of a file from another: a file put in its place
// (a new inode) or written again (its size or modification time) has
// another identity.
#pragma once

#include <cstdint>

struct CKVFileIdentity {
  std::uint64_t size = 0;
  std::int64_t modified = 0;  // nanoseconds since the epoch
  std::uint64_t device = 0;
  std::uint64_t serial = 0;

  bool operator==(const CKVFileIdentity&) const = default;
};
