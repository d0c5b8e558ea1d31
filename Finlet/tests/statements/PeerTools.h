#pragma once

// What the tests that read beside independent readers share: files,
// commands and a folder of their own.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace peers {

// Where libofx7 keeps the OFX DTD and OpenSP's SGML declaration.
constexpr char kDtdFolder[] = "/usr/share/libofx7/libofx/dtd";

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The output of a command, and whether it exited with 0.
inline bool RunCommand(const std::string& command, std::string& output) {
  output.clear();
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return false;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, got);
  const int status = pclose(pipe);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

inline bool HasProgram(const std::string& name) {
  std::string ignored;
  return RunCommand("command -v " + name + " >/dev/null", ignored);
}

// A folder of the test's own, removed with what it holds.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    char name[] = "/tmp/finlet-peers-XXXXXX";
    if (mkdtemp(name) != nullptr) path_ = name;
  }
  ~TemporaryFolder() {
    for (const std::string& file : files_) std::remove(file.c_str());
    if (!path_.empty()) rmdir(path_.c_str());
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::string& Path() const { return path_; }
  // Writes a file in the folder; its path, or empty.
  std::string Write(const std::string& name, const std::string& text) {
    if (path_.empty()) return "";
    const std::string path = Adopt(name);
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // The path of a file that something else writes in the folder; it is
  // removed with the folder.
  std::string Adopt(const std::string& name) {
    const std::string path = path_ + "/" + name;
    files_.push_back(path);
    return path;
  }

 private:
  std::string path_;
  std::vector<std::string> files_;
};

// ESIS data as onsgmls writes it, with its escaped line ends and the
// blanks around the value removed.
inline std::string EsisValue(std::string data) {
  data = std::regex_replace(data, std::regex(R"(\\n|\\011|\\015)"), " ");
  const std::size_t first = data.find_first_not_of(' ');
  return first == std::string::npos ? "" : data.substr(first, data.find_last_not_of(' ') - first + 1);
}

// The OFX DTD with every end tag that it requires made one that may be
// left out.
inline std::string DtdWithEndTagsThatMayBeLeftOut() {
  const std::string dtd = ReadFile(std::string(kDtdFolder) + "/ofx160.dtd");
  return std::regex_replace(dtd, std::regex(R"((<!ELEMENT[^>]*?\s)- -(\s))"), "$1- o$2");
}

}  // namespace peers
