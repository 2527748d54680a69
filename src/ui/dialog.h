#pragma once
// A modal dialog without a toolkit: its controls by number, data exchange both ways with
// validation, and commands dispatched by control number and notification.
//
// A window is a class derived from Dialog, built on its Layout. It works on its control
// models and calls Ui. A host shows it: the Qt backend mirrors the models in widgets, a test
// host plays the user on the models directly. Both tell the dialog what the user did
// through the "user" operations below (Click, Type, Select ...). Every window gets the one
// Services object of the program (the Ui service and the file chooser) in its constructor.
//
//   class CountDialog : public ui::Dialog {
//    public:
//     explicit CountDialog(ui::Services& services) : Dialog(services, Layout()) { OnClicked(1097, [this] { Reset(); }); }
//     int count = 0;
//     static const ui::Layout& Layout();  // {resource, caption, width, height, {controls}}
//    protected:
//     void Exchange(ui::DataExchange& dx) override { dx.Integer(1095, count); dx.Range(1, 99); }
//    private:
//     void Reset() { Edit(1095).SetText("72"); }
//   };
//
// OK runs the exchange with its checks and ends the dialog; Cancel, Escape and the close box
// end it without taking anything. Override OnInitDialog / OnOK / OnCancel for more.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/controls.h"
#include "ui/data_exchange.h"
#include "ui/layout.h"
#include "ui/services.h"
#include "ui/ui.h"

namespace tesselin::ui {

// ReturnPressed and BackspacePressed: the key was pressed in the control that has the focus
// (a list box, say), for a window that gives the key a meaning there.
enum class Notification {
  Clicked,
  DoubleClicked,
  SelectionChanged,
  FocusGained,
  TextChanged,
  SystemCommand,
  ReturnPressed,
  BackspacePressed,
};

struct Point {
  int x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

// An item the window adds to its system menu (an empty text is a separator).
struct SystemMenuItem {
  int id;
  std::string text;
};

// The backend's side of a shown dialog.
class DialogView {
 public:
  virtual ~DialogView() = default;
  virtual void ControlChanged(Control& control, Change change, int index) = 0;
  virtual void CaptionChanged() = 0;
  virtual void FocusRequested(Control& control) = 0;
  virtual void Ended() = 0;
  // The window's place on the screen was set (MoveTo, CentreOnScreen).
  virtual void PlacementChanged() {}
};

class Dialog {
 public:
  Dialog(Services& services, const Layout& layout);
  virtual ~Dialog();
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;

  Services& GetServices() const { return services_; }
  Ui& GetUi() const { return services_.ui; }
  const Layout& GetLayout() const { return layout_; }
  int Resource() const { return layout_.resource; }
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);

  // Controls by number; the typed accessors abort on a number the layout lacks, which is a
  // mistake in the window's code.
  Control* Find(int id) const;
  EditBox& Edit(int id) const { return Get<EditBox>(id); }
  ListBox& List(int id) const { return Get<ListBox>(id); }
  CheckBox& Check(int id) const { return Get<CheckBox>(id); }
  RadioButton& Radio(int id) const { return Get<RadioButton>(id); }
  Button& Push(int id) const { return Get<Button>(id); }
  StaticText& Static(int id) const { return Get<StaticText>(id); }
  // Every control in layout order, labels included.
  const std::vector<std::unique_ptr<Control>>& Controls() const { return controls_; }

  // Where the window is: the screen position of its top-left corner, as the host reports it
  // or as the window set it; and whether it is minimised.
  Point Position() const { return position_; }
  bool Minimized() const { return minimized_; }
  // Places the window (before or while it is shown).
  void MoveTo(Point position);
  void CentreOnScreen();
  bool CentredOnScreen() const { return centred_; }
  // System menu items; choosing one sends Command(id, SystemCommand).
  void AddSystemMenuItem(int id, std::string text);
  const std::vector<SystemMenuItem>& SystemMenuItems() const { return systemMenu_; }

  // Shows the dialog modally through the Ui service.
  Result DoModal() { return GetUi().RunModal(*this); }

  // --- The host's side ---
  // Called once when the window appears: OnInitDialog, then the focus goes to the control
  // it chose or else to the first enabled one.
  void Open();
  // Called once the window is on the screen, after Open: OnShown, once, unless the dialog
  // has ended.
  void Shown();
  bool Ended() const { return ended_; }
  Result GetResult() const { return result_; }
  void AttachView(DialogView* view) { view_ = view; }
  DialogView* View() const { return view_; }
  // The control that has the focus (kNoId: none).
  int FocusedId() const { return focused_; }

  // What the user did. Each returns false, doing nothing, when the control is missing, of
  // another kind or disabled, or the dialog has ended.
  // Buttons are pressed, check boxes toggled, a radio button marked (its group cleared).
  bool Click(int id);
  bool DoubleClick(int id);
  // The edit box's text becomes bytes, its modified flag is set.
  bool Type(int id, std::string bytes);
  // The same for an edit that replaced `length` bytes at `start` of the text by bytes.
  bool TypeInPlace(int id, size_t start, size_t length, std::string_view bytes);
  // A single-selection list box: item index becomes the selection (-1: none).
  bool Select(int id, int index);
  // An extended- or multiple-selection list box: exactly these items become selected, the
  // caret on the last of them, or on the item caret, selected or not.
  bool SelectItems(int id, const std::vector<int>& indices);
  bool SelectItems(int id, const std::vector<int>& indices, int caret);
  // The user moved the focus to the control.
  bool FocusOn(int id);
  // Return (outside a text box that takes it as a line end): what the window gives the key in
  // the focused control; else the default button; in a window without one, the focused
  // button, or what a focused list box does on a double click. (Where the window has a
  // default button, a focused button takes Return itself in the backend, as on Windows.)
  bool PressReturn();
  // Backspace outside a text box: what the window gives the key in the focused control.
  bool PressBackspace();
  // Escape and the close box: Cancel.
  void PressEscape();
  // F1: the help topic of this dialog.
  void PressHelp();
  // The system menu item id was chosen.
  void ChooseSystemMenuItem(int id) {
    if (!ended_) Command(id, Notification::SystemCommand);
  }
  // The host tells where the user moved the window, and whether it is minimised.
  void HostMoved(Point position) { position_ = position; }
  void HostMinimized(bool minimized) { minimized_ = minimized; }

  // Runs a command as the controls send it; the window's handler or OK/Cancel.
  void Command(int id, Notification notification);

  // Shorthands for windows.
  Answer Message(const std::string& text, const std::string& caption, Buttons buttons = Buttons::Ok,
                 Icon icon = Icon::None) const {
    return GetUi().MessageBox(text, caption, buttons, icon);
  }
  // The same message boxes as a function, to hand to file logic that asks or tells.
  MessageFunction Messages() const {
    return [this](const std::string& text, const std::string& caption, Buttons buttons, Icon icon) {
      return Message(text, caption, buttons, icon);
    };
  }
  // The framework's report of a command that failed on a file-system error.
  void ReportInternalError() const;

 protected:
  // Default: data exchange to the controls.
  virtual void OnInitDialog();
  // Work the window does once it is on the screen, which the user need not wait for to see
  // it. Default: nothing.
  virtual void OnShown();
  // Default: data exchange from the controls; when it passes, end with OK.
  virtual void OnOK();
  // Default: end with Cancel.
  virtual void OnCancel();
  // The window's data exchange; see DataExchange.
  virtual void Exchange(DataExchange& dx);

  // Exchanges the window's values with its controls: to them (save false) or from them
  // (save true, with validation). False when a check failed: it has told the user.
  bool UpdateData(bool save);
  void EndDialog(Result result);
  // Gives the focus to a control (an edit box gets its text selected).
  void Focus(int id);

  // Registers the handler of a command.
  void On(int id, Notification notification, std::function<void()> handler);
  void OnClicked(int id, std::function<void()> handler) { On(id, Notification::Clicked, std::move(handler)); }

 private:
  friend class Control;
  friend class DataExchange;
  template <class T>
  T& Get(int id) const;
  [[noreturn]] static void WrongControl(int id);
  Control* Usable(int id) const;
  // Runs the handler the window gave the key in the focused control; false when none.
  bool KeyInFocusedControl(Notification key);

  Services& services_;
  const Layout& layout_;
  std::string caption_;
  std::vector<std::unique_ptr<Control>> controls_;
  std::map<int, Control*> byId_;
  std::map<std::pair<int, Notification>, std::function<void()>> handlers_;
  DialogView* view_ = nullptr;
  std::vector<SystemMenuItem> systemMenu_;
  Point position_;
  bool centred_ = false;
  bool minimized_ = false;
  int focused_ = kNoId;
  bool opened_ = false;
  bool shown_ = false;
  bool ended_ = false;
  Result result_ = Result::Cancel;
};

template <class T>
T& Dialog::Get(int id) const {
  if (auto* control = dynamic_cast<T*>(Find(id))) return *control;
  WrongControl(id);
}

}  // namespace tesselin::ui
