#pragma once
// A test may need a helper in a process of its own (several writers at once, a second user). It starts
// its own test program again with kChildHelperVariable set to the helper's name: that program then runs
// the helper alone, not the tests, and ends with the helper's result as its exit code.
namespace corvane::test {

inline constexpr const char* kChildHelperVariable = "CORVANE_TEST_CHILD";

using TChildHelper = int (*)();

// Registers a helper under a name, from a namespace-scope initialiser of the test file that holds it;
// always true.
bool RegisterChildHelper(const char* name, TChildHelper helper);

}  // namespace corvane::test
