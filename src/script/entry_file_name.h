#pragma once
// The stored name an entry's files are named by, checked before a window writes one of them.
#include <string>

#include "script/forum_entry.h"
#include "ui/ui.h"

namespace tesselin {

// True when the files the entry's windows write get plain DOS names: a forum's name (its
// NAME.SYM, .BUL, .UPL, .Mnn), the password part of an HP or PATIO name (its new-post file,
// PASSWORD.NEW). MAIL and BBS files have fixed names: always true.
bool HasPlainFileName(const ForumEntry& entry);

// The check a window makes before it writes a file under the entry's stored name: when the
// name would not make a plain DOS file name, the user is told (a password is never shown)
// and the result is false; the window then writes nothing and changes nothing. Names in the
// script stay as they are: renaming the entry is the way out.
bool CheckEntryFileName(ui::Ui& ui, const ForumEntry& entry);

// Its messages (Shift-JIS): for a forum's name, shown in the text, and for a password.
std::string UnplainNameMessage(const std::string& name);
std::string UnplainPasswordMessage();
std::string UnplainNameCaption();

}  // namespace tesselin
