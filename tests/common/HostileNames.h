#pragma once
// File names that a hand-off to another program mangles when it treats them as text or as a command
// line: blanks in runs and at the ends, a tab, quotes, a line break, a leading dash, bytes that are
// not UTF-8, the longest name a folder takes, and Cyrillic. Each is a single name, without a folder.
#include <string>
#include <vector>

#include "common/TestFiles.h"

namespace corvane::test {

struct THostileName {
  const char* what;
  std::string name;
};

inline const std::vector<THostileName>& HostileNames() {
  static const std::vector<THostileName> names = {
      {"two blanks", "my  script.pl"},
      {"blanks at both ends", "  lead and trail.pl  "},
      {"a tab", "tab\there.pl"},
      {"quotes", "say \"hi\" 'now'.pl"},
      {"a line break", "first\nsecond.pl"},
      {"a leading dash", "-reverse"},
      {"not UTF-8", "caf\xE9.pl"},
      {"255 bytes", std::string(252, 'n') + ".pl"},
      {"Cyrillic", "Привет мир.pl"},
  };
  return names;
}

// A script of its own for each name, so that what the other end opened tells which file it was.
inline std::string ScriptFor(const THostileName& name) { return "print \"" + std::string(name.what) + "\";\n"; }

// Writes every name's script into the folder.
inline void WriteHostileScripts(const std::string& folder) {
  for (const THostileName& name : HostileNames()) WriteFile(folder + "/" + name.name, ScriptFor(name));
}

}  // namespace corvane::test
