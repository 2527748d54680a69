#pragma once
// The part of "--check" that reads the files the entries name and the windows rewrite: the
// message files (personal mail, sysop mail, bulletin board, meeting-room posts, upload list,
// BBS boards, HP and PATIO posts), the destination list and the library title files. It
// tells what a rewrite would cut (the bytes behind a Ctrl-Z, long lines a saved block splits)
// and which files cannot be read.
#include <cstdio>

#include "script/patrol_script.h"

namespace tesselin {

// Prints the section for the script's entries to out.
void ReportEntryFiles(const PatrolScript& script, std::FILE* out);

}  // namespace tesselin
