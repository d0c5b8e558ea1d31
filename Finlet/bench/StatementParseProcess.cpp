// finlet_parse_statement FILE: parses one statement answer (header and
// body), the file read through the client's window, and walks every
// transaction; prints the number of transactions (see ParseStatementFile).
//
// A process of its own, for benchmarks that time a whole parse against a
// whole other program on the same file.
#include "StatementParseFile.h"

int main(int argc, char** argv) {
  bench::CountingHandler handler;
  return bench::ParseStatementFile(argc, argv, handler);
}
