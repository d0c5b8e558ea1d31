// A text picture of the window tree, for the headless driver and the remote
// control: one line per window, children indented below their parent.
#pragma once

#include <string>

namespace platform::user {

// Each line: class "text" id=N (left,top,right,bottom), then " hidden",
// " disabled" and " focused" where they apply, and " checked", " unchecked"
// or " indeterminate" for check boxes and radio buttons. Below a list view
// its rows (row N "text" per column, then " selected", and " checked" or
// " unchecked" with check boxes), below a header its columns (column N
// "text" width=W). Top-level windows front first.
std::string DescribeWindowTree();

}  // namespace platform::user
