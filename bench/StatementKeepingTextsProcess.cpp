// statement_keeping_texts FILE: parses one statement answer as
// finlet_parse_statement does and keeps the texts of every transaction as
// the program's import does; prints the number of transactions.
#include "StatementKeepingTextsHandler.h"

int main(int argc, char** argv) {
  bench::KeepingTextsHandler handler;
  return bench::ParseStatementFile(argc, argv, handler);
}
