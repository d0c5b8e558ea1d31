/*
 * Runs one command line against a program on the device root. Run parses the options, answers
 * "list" itself, refuses unknown verbs, then lets ChooseProgram settle on a process and Send pass
 * the command on. The options must be parsed first, because --root changes the environment and
 * --pid and --program fill the members that ChooseProgram reads. Argument errors within a known
 * verb are mostly left to the driven program, whose refusal comes back as the answer's text.
 * Results go to `out`, complaints to `err`, and the Exit value tells the kinds of failure apart.
 */
#include "ControlTool.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>

#include "platform/remote_control.h"

namespace {

// Gate for what may be sent to a program. A new verb must be added here as well, or Run answers it
// with the usage text; "list" is absent because Run handles it earlier.
bool IsInputOrQuery(const std::string& verb) {
  static const char* const kVerbs[] = {"tap", "hold", "drag", "key", "softkey", "text", "idle", "ready", "close", "tree", "screen"};
  return std::any_of(std::begin(kVerbs), std::end(kVerbs), [&](const char* known) { return verb == known; });
}

// Whole or not at all: a temporary file beside the target, then renamed.
bool WriteWhole(const std::string& path, const std::string& bytes) {
  // Beside the target, so that the rename stays within one file system and replaces an older file
  // in one step.
  const std::string temporary = path + ".part";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Buffered bytes may fail only when they reach the system, for example on a full disk, so the
    // stream is flushed before its state is tested.
    file.flush();
    if (!file) {
      std::remove(temporary.c_str());
      return false;
    }
  }
  // Runs after the inner block has closed the file.
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

// Joins with single spaces: the words "text", "Hello", "2u" become "text Hello 2u", and the
// borders between arguments are lost.
std::string Joined(const std::vector<std::string>& words, size_t from) {
  std::string line;
  for (size_t i = from; i < words.size(); ++i) line += (i > from ? " " : "") + words[i];
  return line;
}

}  // namespace

void ControlTool::Usage(std::ostream& err) {
  err << "usage: koravel-ctl [--root DIR] [--pid PID] [--program NAME] COMMAND [ARGS...]\n"
         "  list                 programs on the device root that can be driven\n"
         "  tap X Y              stylus tap at screen coordinates\n"
         "  hold X Y [MS]        stylus held there for MS milliseconds (1500), then lifted\n"
         "  drag X1 Y1 X2 Y2     stylus pressed at X1 Y1, moved to X2 Y2 and lifted there\n"
         "  key NAME|CODE        up down left right enter back tab space backspace delete home end f1 f2\n"
         "  softkey left|right   a soft key\n"
         "  text TEXT...         types the text\n"
         "  idle [MS]            waits until the program is idle, its background writes ended\n"
         "  ready [MS]           waits until the program waits for input, its background writes may run\n"
         "  close                the screen's window closed, as a person closes it\n"
         "  screen FILE.png      writes the program's screen to FILE.png\n"
         "  tree                 prints the window tree, list rows, columns, focus and checks\n"
         "The device root is --root, else $KORAVEL_DEVICE_ROOT, else the default one.\n";
}

bool ControlTool::ParseOptions(const std::vector<std::string>& arguments, size_t& next, std::ostream& err) {
  // Stops at the first word without "--" and leaves `next` on the command, so options must come
  // before it; later words are not looked at here.
  while (next < arguments.size() && arguments[next].rfind("--", 0) == 0) {
    const std::string& option = arguments[next];
    if (next + 1 >= arguments.size()) {
      err << "koravel-ctl: " << option << " needs a value\n";
      return false;
    }
    const std::string& value = arguments[next + 1];
    // Handed on through the environment, where the last argument, 1, lets it replace an inherited
    // value.
    if (option == "--root") {
      ::setenv("KORAVEL_DEVICE_ROOT", value.c_str(), 1);
    } else if (option == "--pid") {
      char* end = nullptr;
      unsigned long pid = std::strtoul(value.c_str(), &end, 10);
      // `end` must have reached the end of the text, so "12x" is refused. Zero is refused because
      // pid_ uses it for "not given".
      if (value.empty() || *end != 0 || pid == 0) {
        err << "koravel-ctl: bad process id " << value << "\n";
        return false;
      }
      pid_ = static_cast<DWORD>(pid);
    } else if (option == "--program") {
      program_ = value;
    } else {
      err << "koravel-ctl: unknown option " << option << "\n";
      return false;
    }
    next += 2;
  }
  return true;
}

std::string ControlTool::ProgramName(DWORD pid) {
  std::error_code error;
  auto target = std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", error);
  // The link cannot be read when the process has ended meanwhile or belongs to another user; "?"
  // keeps the listing going.
  return error ? std::string("?") : target.filename().string();
}

int ControlTool::List(std::ostream& out) {
  for (DWORD pid : platform::remote::ListeningPrograms()) out << pid << " " << ProgramName(pid) << "\n";
  return kOk;
}

// An explicit --pid wins over --program and is not compared with the listening programs; a wrong
// one shows up in Send as "cannot be reached".
int ControlTool::ChooseProgram(DWORD& pid, std::ostream& err) {
  if (pid_ != 0) {
    pid = pid_;
    return kOk;
  }
  std::vector<DWORD> matching;
  for (DWORD candidate : platform::remote::ListeningPrograms())
    if (program_.empty() || ProgramName(candidate) == program_) matching.push_back(candidate);
  if (matching.size() == 1) {
    pid = matching[0];
    return kOk;
  }
  if (matching.empty()) {
    err << "koravel-ctl: no " << (program_.empty() ? "program" : program_) << " runs on this device root\n";
    return kNoProgram;
  }
  // Ambiguity counts as a usage error, not as a missing program: the caller can settle it with the
  // ids printed here.
  err << "koravel-ctl: several programs run on this device root; choose one with --pid or --program:\n";
  for (DWORD candidate : matching) err << "  " << candidate << " " << ProgramName(candidate) << "\n";
  return kUsage;
}

int ControlTool::Send(DWORD pid, const std::vector<std::string>& command, std::ostream& out, std::ostream& err) {
  const std::string& verb = command[0];
  // The file name stays on this side: only "screen" is sent, and the image comes back in the
  // answer's body.
  std::string line = verb == "screen" ? std::string("screen") : Joined(command, 0);
  if (verb == "screen" && command.size() != 2) {
    Usage(err);
    return kUsage;
  }
  platform::remote::Answer answer;
  if (!platform::remote::SendCommand(pid, line, answer)) {
    err << "koravel-ctl: program " << pid << " cannot be reached\n";
    return kNoProgram;
  }
  // The program was reached but refused the command; the body then holds its reason, such as
  // "usage: tap X Y".
  if (!answer.ok) {
    err << "koravel-ctl: " << answer.body << "\n";
    return kFailed;
  }
  if (verb == "screen") {
    if (!WriteWhole(command[1], answer.body)) {
      err << "koravel-ctl: cannot write " << command[1] << "\n";
      return kFailed;
    }
    return kOk;
  }
  out << answer.body;
  // Ends the output with a line break without doubling one; an empty answer prints nothing.
  if (!answer.body.empty() && answer.body.back() != '\n') out << "\n";
  return kOk;
}

int ControlTool::Run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  size_t next = 0;
  if (!ParseOptions(arguments, next, err)) return kUsage;
  if (next >= arguments.size()) {
    Usage(err);
    return kUsage;
  }
  std::vector<std::string> command(arguments.begin() + static_cast<std::ptrdiff_t>(next), arguments.end());
  // Needs no chosen program, so it comes before ChooseProgram. With extra words it falls through
  // to the usage text.
  if (command[0] == "list" && command.size() == 1) return List(out);
  if (!IsInputOrQuery(command[0])) {
    Usage(err);
    return kUsage;
  }
  DWORD pid = 0;
  if (int chosen = ChooseProgram(pid, err); chosen != kOk) return chosen;
  return Send(pid, command, out, err);
}
