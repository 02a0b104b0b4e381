#pragma once
// A stand-in for a program another program starts: it notes the arguments it was started with, each
// ended by a NUL, so a test reads back exactly the bytes that arrived.
#include <filesystem>
#include <string>
#include <vector>

#include "common/TestApp.h"
#include "common/TestFiles.h"

namespace corvane::test {

class TArgvRecorder {
 public:
  // The program lies in the folder; it writes its record there, whole once it is there.
  explicit TArgvRecorder(const std::string& folder) : program_(folder + "/recorder"), record_(folder + "/argv") {
    WriteFile(program_, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > '" + record_ + ".part' && mv '" +
                            record_ + ".part' '" + record_ + "'\n");
    std::filesystem::permissions(program_, std::filesystem::perms::owner_all);
  }
  const std::string& Program() const { return program_; }

  // The arguments of the next start, waited for as long as the test may take; the record is then
  // removed for the start after it.
  std::vector<std::string> NextArguments() const {
    PumpUntil([&] { return std::filesystem::exists(record_); });
    const std::string record = ReadFile(record_);
    std::filesystem::remove(record_);
    std::vector<std::string> arguments;
    for (std::size_t start = 0, end; (end = record.find('\0', start)) != std::string::npos; start = end + 1)
      arguments.push_back(record.substr(start, end - start));
    return arguments;
  }

 private:
  std::string program_;
  std::string record_;
};

}  // namespace corvane::test
