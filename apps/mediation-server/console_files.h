// The console page's files (apps/mediation-server/console/), built into the server so that it
// serves them wherever it runs.
#pragma once

#include <string_view>

namespace mediation {

struct ConsoleFile {
  std::string_view name;  // "index.html"
  std::string_view type;  // its media type
  std::string_view body;
  std::string_view etag;  // strong, of the body
};

// The file of that name, null when there is none.
const ConsoleFile* FindConsoleFile(std::string_view name);

}  // namespace mediation
