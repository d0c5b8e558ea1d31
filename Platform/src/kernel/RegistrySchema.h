// The registry database's tables and its four root keys.
#pragma once

namespace platform::detail {

// Running this again changes nothing that exists. UNIQUE(parent, fold) makes names with the same
// folded form one key, and AUTOINCREMENT keeps a deleted key's id from being given to a new one.
inline constexpr const char* kRegistrySchema = R"sql(
CREATE TABLE IF NOT EXISTS keys(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  parent INTEGER NOT NULL,
  name BLOB NOT NULL,
  fold BLOB NOT NULL,
  written INTEGER NOT NULL,
  UNIQUE(parent, fold));
CREATE TABLE IF NOT EXISTS vals(
  seq INTEGER PRIMARY KEY AUTOINCREMENT,
  key INTEGER NOT NULL,
  name BLOB NOT NULL,
  fold BLOB NOT NULL,
  type INTEGER NOT NULL,
  data BLOB NOT NULL,
  UNIQUE(key, fold));
INSERT OR IGNORE INTO keys(id, parent, name, fold, written) VALUES
  (1, 0, x'', x'01', 0), (2, 0, x'', x'02', 0), (3, 0, x'', x'03', 0), (4, 0, x'', x'04', 0);
)sql";

}  // namespace platform::detail
