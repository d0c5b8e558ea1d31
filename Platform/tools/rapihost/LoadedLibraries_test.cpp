// The programs and libraries without windows load no display, font or
// sound library: the desktop-sync host and its hook library, the control
// tool and the OFX library start with the kernel's services alone. None
// loads the HTTP library at its start: the internet client opens it at the
// first call.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/testing_programs.h"

namespace {

std::string TakeFile(const std::string& path) {
  std::ifstream in(path);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  std::remove(path.c_str());
  return text;
}

// What the loader lists for the binary (a program or a shared library).
std::string LoadedLibraries(const std::string& binary) {
  const std::string list = ::testing::TempDir() + "loaded-libraries.txt";
  const std::string command = "ldd '" + binary + "' > '" + list + "' 2>&1";
  if (std::system(command.c_str()) != 0) return "";
  return TakeFile(list);
}

TEST(LoadedLibraries, ProgramsWithoutWindowsLoadNoDisplayFontOrSoundLibrary) {
  const std::string bin = platform::test::BuiltProgramFolder();
  const std::string lib = bin + "/../lib";
  for (const std::string& binary : {bin + "/rapihost", bin + "/koravel-ctl", lib + "/libKoravelSyncDV.so",
                                    lib + "/libFinlet.so", lib + "/libplatform_net.so"}) {
    SCOPED_TRACE(binary);
    const std::string loaded = LoadedLibraries(binary);
    ASSERT_NE(loaded.find("libplatform_core.so"), std::string::npos) << loaded;
    for (const char* shown : {"libSDL2", "libcairo", "libfontconfig", "libfreetype", "libpulse", "libX11",
                              "libwayland", "libasound", "libplatform.so", "libcurl"})
      EXPECT_EQ(loaded.find(shown), std::string::npos) << shown << " in\n" << loaded;
  }
}

// A program on the OFX library that parses a statement and never goes
// online opens no HTTP library at all, at its start or later.
TEST(LoadedLibraries, AStatementParseOpensNoHttpLibrary) {
  const std::string program = platform::test::BuiltProgramFolder() + "/startup_statement_parse";
  if (!std::filesystem::exists(program)) GTEST_SKIP() << "the parse program is built with the benchmarks";
  const std::string own = ::testing::TempDir() + "statement-parse-" + std::to_string(getpid());
  const std::string statement = own + ".ofx";
  std::ofstream(statement) << "OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\nSECURITY:NONE\nENCODING:USASCII\n"
                              "CHARSET:1252\nCOMPRESSION:NONE\nOLDFILEUID:NONE\nNEWFILEUID:NONE\n\n"
                              "<OFX><SIGNONMSGSRSV1><SONRS><STATUS><CODE>0<SEVERITY>INFO</STATUS>"
                              "<DTSERVER>20250102<LANGUAGE>ENG</SONRS></SIGNONMSGSRSV1><BANKMSGSRSV1>"
                              "<STMTTRNRS><TRNUID>7<STATUS><CODE>0<SEVERITY>INFO</STATUS><STMTRS><CURDEF>EUR"
                              "<BANKACCTFROM><BANKID>1<ACCTID>2<ACCTTYPE>SAVINGS</BANKACCTFROM>"
                              "<BANKTRANLIST><DTSTART>20250101<DTEND>20250102</BANKTRANLIST>"
                              "<LEDGERBAL><BALAMT>0<DTASOF>20250102</LEDGERBAL></STMTRS></STMTTRNRS>"
                              "</BANKMSGSRSV1></OFX>\n";
  const std::string opened = own + "-opened";
  const std::string command = "LD_DEBUG=files LD_DEBUG_OUTPUT='" + opened + "' '" + program + "' '" + statement +
                              "' > /dev/null 2>&1";
  const int status = std::system(command.c_str());
  std::remove(statement.c_str());
  // The loader adds the process id to the file's name.
  std::string log;
  const std::string prefix = std::filesystem::path(opened).filename().string() + ".";
  for (const auto& entry : std::filesystem::directory_iterator(::testing::TempDir()))
    if (entry.path().filename().string().rfind(prefix, 0) == 0) log += TakeFile(entry.path());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the statement was not read whole";
  ASSERT_NE(log.find("libFinlet.so"), std::string::npos) << log;
  EXPECT_EQ(log.find("libcurl"), std::string::npos) << log;
}

}  // namespace
