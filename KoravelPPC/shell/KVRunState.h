// What the views do once in a run of the program: the controller keeps it
// from its creation (a new run starts clean) to its end; a view test's host
// starts each test with a new one.
#pragma once

#include <string>
#include <vector>

struct KVRunState {
  // The first home view of a run selects the first account; later ones do not.
  bool homeSelectionDone = false;
  // The start-up questions of the home view are asked once a run.
  bool scheduledDueAsked = false;
  bool pendingImportsAsked = false;
  // The unreadable account files the home view named last: the same ones
  // are named once.
  std::vector<std::string> unreadableNamed;
  // Heading taps of the report table sort ascending first, then alternate.
  bool reportSortDescending = false;
  // Those of the budget list likewise, on their own.
  bool budgetSortDescending = false;
};
