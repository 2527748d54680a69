/*
 * Writes a room list file and one post file per room when constructed, then keeps the script and
 * entry that lead a dialog to them.
 */
#pragma once
// Drive C on a temporary folder: a forum of `rooms` rooms with `posts` posts in each.
#include <cstdio>
#include <filesystem>
#include <string>

#include "forum/meeting_rooms.h"
#include "platform/dos_fs.h"
#include "platform/text_file.h"
#include "scratch_drive.h"
#include "script/forum_entry.h"
#include "script/patrol_script.h"

namespace tesselin::bench {

struct Forum {
  Forum(int rooms, int posts) : drive{"V/LIST", "V/FORUM"}, root(drive.root) {
    script.forumDir = "C:\\V\\FORUM\\";
    script.mesLibDir = "C:\\V\\LIST\\";
    entry.name = "FBENCH";
    entry.label = "Bench";
    platform::TextWriter list;
    // The path is built from script and entry, so their fields must be set first.
    list.Open(MeetingRoomListPath(script, entry), platform::WriteMode::Truncate);
    // Highest number first, which leaves the reader of the list a real sort to do.
    for (int room = rooms; room > 0; --room) {
      char line[64];
      std::snprintf(line, sizeof line, "%3d Room number %d", room, room);
      list.WriteLine(line);
      platform::TextWriter file;
      file.Open(PostFilePath(script, entry, room), platform::WriteMode::Truncate);
      for (int i = 0; i < posts; ++i) {
        // Posts 0, 3, 6 and so on have an empty subject and a reply line instead, such as RE:1003
        // for post 3.
        if (i % 3 == 0)
          file.Write("SUB:\nRE:" + std::to_string(1000 + i) + "\n");
        else
          file.Write("SUB:Post number " + std::to_string(i) + "\n");
        file.Write("A line of the body.\nAnother line of the body.\n/POST\n");
      }
      file.Close();
    }
    list.Close();
  }
  ScratchDrive drive;
  // Refers into drive, so drive must be declared before it.
  const std::filesystem::path& root;
  PatrolScript script;
  ForumEntry entry;
};
}  // namespace tesselin::bench
