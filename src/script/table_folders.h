#pragma once
// The table file's ID and the six folders it names, as the table settings read them and the
// script takes them.
#include <string>

namespace tesselin {

struct TableFolders {
  std::string id;          // the table file's name without folder and extension
  std::string scriptDir;   // A$
  std::string scanDir;     // B$ before its first "No."
  std::string mailDir;     // C$
  std::string forumDir;    // D$
  std::string patioHpDir;  // E$
  std::string mesLibDir;   // R$, or scriptDir when R$ is missing or empty

  // The ID and the folders alone, for a holder to take them whole from another.
  TableFolders& Folders() { return *this; }
  const TableFolders& Folders() const { return *this; }
};

}  // namespace tesselin
