#pragma once
// The forum editor (resource 129): what Velkarin does in one forum on its next patrol, which
// meeting rooms and libraries it handles in which way, the list requests and the patrol
// state. Its list shows the forum's meeting rooms and libraries as Velkarin last listed them
// and highlights those the focused field names. It opens the forum's message, post, upload
// and library windows, and the patrol days dialog.
#include <cstdint>
#include <string>
#include <vector>

#include "forum/forum_list.h"
#include "script/forum_entry.h"
#include "script/patrol_script.h"
#include "ui/dialog.h"

namespace tesselin {

class ForumEditDialog : public ui::Dialog {
 public:
  static constexpr int kResource = 129;
  enum Id {
    kSave = ui::kIdOk,
    kStop = ui::kIdCancel,
    kPatrolState = 1004,
    kRoomListRequest = 1014,
    kUnreadAdjust = 1015,    // rcItems
    kUnreadTitles = 1016,    // rtnItems
    kUnreadDownload = 1017,  // mdnItems
    kPostDownload = 1018,    // mdItems
    kPostCancel = 1019,      // rdItems
    kSysopMail = 1020,
    kBulletinBoard = 1021,
    kPosts = 1022,
    kUploads = 1023,
    kList = 1024,
    kLibraryListRequest = 1026,
    kTitleScan = 1027,  // scaItems
    kDownloads = 1028,  // dowItems
    kAnnouncementList = 1032,
    kAnnouncements = 1033,
    kBoardList = 1038,
    kBoardItems = 1039,
    kStateText = 1065,
  };

  ForumEditDialog(ui::Services& services, PatrolScript& script, ForumEntry& entry);

  // What the list holds: one item per line of the list files, with what it stands for.
  const std::vector<ForumListItem>& ListItems() const { return items_; }

  static const ui::Layout& Layout();

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void Exchange(ui::DataExchange& dx) override;

 private:
  struct Values {
    int16_t roomListRequest = 0, libraryListRequest = 0;
    int16_t annOn = 0, bulOn = 0;
    std::string rcItems, rtnItems, mdnItems, mdItems, rdItems, scaItems, dowItems, annItems, bulItems;
    int16_t patrolMode = 0;
    std::string weekDays;
    std::string stateText;
  };

  void FillList();
  // Adds to the wanted selection the items of the section that the items text names.
  void Highlight(ListSection section, const std::string& items, std::vector<bool>& wanted) const;
  void FieldFocused(ListSection section, int id);
  void ApplySelection(const std::vector<bool>& wanted);
  void ShowValues();
  void RecomputeState();
  void PatrolState();
  void OpenMessages(bool bulletin);
  void OpenPosts(int room);
  void OpenUploads();
  void ListDoubleClicked();
  void OpenLibrary(int index, long long library);
  const std::string* FieldText(int id) const;

  PatrolScript& script_;
  ForumEntry& entry_;
  std::vector<std::string> lines_;
  std::vector<bool> continued_;
  std::vector<ForumListItem> items_;
  Values v_;
};

}  // namespace tesselin
