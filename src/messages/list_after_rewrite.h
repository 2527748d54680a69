#pragma once
// The list of a message file's items after RewriteBlock changed item n, as every list
// window of prepared messages shows it.
#include <string>

#include "messages/message_file.h"
#include "ui/controls.h"

namespace tesselin {

// Which item is selected after item n was deleted.
enum class AfterDeletion {
  Previous,  // item n-1 (item 0 when n is 0): sysop mail, bulletin board, PATIO, HP, personal
             // mail, uploads, BBS
  Next,      // item n, or the last one when n was the last: meeting-room posts
};

// Created: text is inserted at the top and selected. Rewritten: item n is removed, text
// (when given) takes its place and is selected; after a deletion the item chosen by rule is.
// Any other result leaves the list as it is.
void UpdateListAfterRewrite(ui::ListBox& list, RewriteResult result, int n, const std::string* text,
                            AfterDeletion rule);

}  // namespace tesselin
