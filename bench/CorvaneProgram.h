#pragma once
// The Corvane program of the build a benchmark belongs to (under CORVANE_BINARY_DIR when that is set,
// else beside the bench folder that holds the benchmark, wherever it is started from): the shipped one in
// bin/, or its test copy in test-bin/, which reports its first paint and answers its dialogs as the
// environment asks.
#include <cstdlib>
#include <filesystem>
#include <string>

inline std::string BuildFolder() {
  const char* binaries = std::getenv("CORVANE_BINARY_DIR");
  return binaries ? binaries : std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path().string();
}
inline std::string CorvaneProgram() { return BuildFolder() + "/bin/Corvane"; }
inline std::string CorvaneTestCopy() { return BuildFolder() + "/test-bin/Corvane"; }
