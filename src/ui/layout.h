#pragma once
// A window's layout, described once as data: which control sits where.
//
// Positions are in dialog units, as in a dialog resource: x and width in quarters of the
// dialog font's average character width, y and height in eighths of its height. The
// backend turns them into pixels for the font it uses.
#include <string>
#include <vector>

namespace tesselin::ui {

// Control numbers of the two buttons every dialog knows.
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;
// Labels and frames that the program never addresses.
constexpr int kNoId = -1;

enum class Kind {
  Label,         // static text, left aligned
  CentredLabel,  // static text, centred
  RightLabel,    // static text, right aligned (counters)
  Group,         // a frame with a title
  Icon,          // the program icon
  Button,
  DefaultButton,  // pressed by Return
  CheckBox,
  RadioButton,  // consecutive radio buttons of a layout form one group
  EditBox,
  ListBox,
};

// Style bits; which apply depends on the kind.
enum Style : unsigned {
  kPlain = 0,
  kPassword = 1u << 0,     // edit box: characters shown masked
  kMultiLine = 1u << 1,    // edit box: several lines, wrapped
  kReadOnly = 1u << 2,     // edit box
  kSorted = 1u << 3,       // list box: items kept in order without regard to case
  kExtendedSel = 1u << 4,  // list box: several items selectable
  kVScroll = 1u << 5,      // edit box: vertical scroll bar
  kMultipleSel = 1u << 6,  // list box: each click toggles an item's selection
  kHScroll = 1u << 7,      // list box: a horizontal scroll bar shows items wider than the list
};

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
};

struct ControlLayout {
  Kind kind;
  int id;            // kNoId for labels and frames
  std::string text;  // Shift-JIS; "&" marks the accelerator
  Rect rect;
  unsigned style = kPlain;
};

struct Layout {
  int resource = 0;                     // the dialog resource number (help topics derive from it)
  std::string caption;                  // Shift-JIS
  int width = 0, height = 0;            // dialog units
  std::vector<ControlLayout> controls;  // in tab order
  bool minimizeBox = false;             // the window can be minimised
};

}  // namespace tesselin::ui
