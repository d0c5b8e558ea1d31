// A transaction's amount in its own currency, turned into the statement's.
#pragma once

#include <string>

namespace finlet {

// amount times rate, exactly, as a text with a decimal point: the amount
// in the statement's currency, left for the reader of amounts to round.
// Both texts are read as banks write amounts: the last of "." and "," is
// the decimal mark, the other one groups digits. False for a rate that is
// no positive number, for texts with more digits than any amount has, and
// for a product beyond the largest amount the program keeps.
bool ConvertAmount(const char* amount, const char* rate, std::string& converted);

}  // namespace finlet
