/*
 * Runs a dialog on its control models alone: user actions change a model and then pass through
 * Command, which calls the registered handler or the default for OK and Cancel. Open comes first
 * and fills the controls through OnInitDialog before it settles the focus; Shown follows, and each
 * takes effect once. EndDialog sets ended_, after which Usable finds no control and clicks, typing
 * and selections are refused. UpdateData carries values both ways through Exchange. A view, when
 * attached, is told of changes but decides nothing here.
 */
#include "ui/dialog.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>

namespace tesselin::ui {
namespace {

std::unique_ptr<Control> MakeControl(Dialog& dialog, const ControlLayout& described, int radioGroup) {
  switch (described.kind) {
    case Kind::Button:
    case Kind::DefaultButton:
      return std::make_unique<Button>(dialog, described);
    case Kind::CheckBox:
      return std::make_unique<CheckBox>(dialog, described);
    case Kind::RadioButton:
      return std::make_unique<RadioButton>(dialog, described, radioGroup);
    case Kind::EditBox:
      return std::make_unique<EditBox>(dialog, described);
    case Kind::ListBox:
      return std::make_unique<ListBox>(dialog, described);
    case Kind::Label:
    case Kind::CentredLabel:
    case Kind::RightLabel:
    case Kind::Group:
    case Kind::Icon:
      // These kinds share StaticText, made after the switch.
      break;
  }
  return std::make_unique<StaticText>(dialog, described);
}

bool TakesFocus(const Control& control) {
  switch (control.GetKind()) {
    case Kind::Label:
    case Kind::CentredLabel:
    case Kind::RightLabel:
    case Kind::Group:
    case Kind::Icon:
      return false;
    default:
      return control.Enabled();
  }
}

}  // namespace

Dialog::Dialog(Services& services, const Layout& layout)
    : services_(services), layout_(layout), caption_(layout.caption) {
  int group = 0;
  bool inGroup = false;
  for (const ControlLayout& described : layout.controls) {
    bool radio = described.kind == Kind::RadioButton;
    // A new number starts when a radio button follows something else: radio, radio, label, radio
    // gives groups 1, 1, 2. Any other control between two radio buttons therefore splits their
    // group.
    if (radio && !inGroup) ++group;
    inGroup = radio;
    controls_.push_back(MakeControl(*this, described, group));
    // byId_ only borrows the pointer; controls_ owns the control. If an id occurs twice, the later
    // control is the one found.
    if (described.id != kNoId) byId_[described.id] = controls_.back().get();
  }
}

Dialog::~Dialog() = default;

void Dialog::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  if (view_) view_->CaptionChanged();
}

void Dialog::MoveTo(Point position) {
  position_ = position;
  // An explicit position ends centring, and CentreOnScreen turns it on again.
  centred_ = false;
  if (view_) view_->PlacementChanged();
}

void Dialog::CentreOnScreen() {
  centred_ = true;
  if (view_) view_->PlacementChanged();
}

void Dialog::AddSystemMenuItem(int id, std::string text) { systemMenu_.push_back({id, std::move(text)}); }

Control* Dialog::Find(int id) const {
  auto it = byId_.find(id);
  return it == byId_.end() ? nullptr : it->second;
}

void Dialog::WrongControl(int id) {
  std::fprintf(stderr, "tesselin: the dialog has no control %d of that kind\n", id);
  // A wrong id or kind is a programming error, so the process stops rather than return a control
  // that is not there.
  std::abort();
}

void Dialog::Open() {
  if (opened_) return;
  // Set before OnInitDialog, so a call of Open from inside it returns at once.
  opened_ = true;
  OnInitDialog();
  // Unless the window chose, the first control that can take the focus gets it.
  Control* chosen = Find(focused_);
  if (chosen && TakesFocus(*chosen)) return;
  // The choice made by OnInitDialog is dropped when it names no control, a disabled one or a
  // label.
  focused_ = kNoId;
  for (const auto& control : controls_) {
    if (TakesFocus(*control)) {
      focused_ = control->Id();
      break;
    }
  }
}

void Dialog::Shown() {
  if (shown_ || ended_) return;
  shown_ = true;
  OnShown();
}

Control* Dialog::Usable(int id) const {
  // Gives null for an ended dialog, an unknown id or a disabled control. Callers may cast the
  // result unchecked, as dynamic_cast of null is null.
  Control* control = Find(id);
  if (ended_ || !control || !control->Enabled()) return nullptr;
  return control;
}

bool Dialog::Click(int id) {
  Control* control = Usable(id);
  if (!control) return false;
  if (auto* radio = dynamic_cast<RadioButton*>(control)) {
    // The siblings are cleared before the clicked button is checked, so two are never checked at
    // once, and all of it happens before Command, so the handler sees the new state.
    for (const auto& other : controls_) {
      auto* sibling = dynamic_cast<RadioButton*>(other.get());
      if (sibling && sibling != radio && sibling->Group() == radio->Group()) sibling->SetChecked(false);
    }
    radio->SetChecked(true);
  } else if (auto* check = dynamic_cast<CheckBox*>(control)) {
    check->SetChecked(!check->Checked());
  } else if (!dynamic_cast<Button*>(control)) {
    return false;
  }
  Command(id, Notification::Clicked);
  return true;
}

bool Dialog::DoubleClick(int id) {
  if (!dynamic_cast<ListBox*>(Usable(id))) return false;
  Command(id, Notification::DoubleClicked);
  return true;
}

bool Dialog::Type(int id, std::string bytes) {
  auto* edit = dynamic_cast<EditBox*>(Usable(id));
  if (!edit || edit->HasStyle(kReadOnly)) return false;
  edit->SetTypedText(std::move(bytes));
  Command(id, Notification::TextChanged);
  return true;
}

bool Dialog::TypeInPlace(int id, size_t start, size_t length, std::string_view bytes) {
  auto* edit = dynamic_cast<EditBox*>(Usable(id));
  // The length is compared with what remains after start, because start + length could wrap round.
  // Testing start first keeps the subtraction from going below zero: in 10 bytes, start 8 with
  // length 3 is refused, as 3 > 2.
  if (!edit || edit->HasStyle(kReadOnly) || start > edit->Text().size() || length > edit->Text().size() - start)
    return false;
  edit->ReplaceTypedBytes(start, length, bytes);
  Command(id, Notification::TextChanged);
  return true;
}

bool Dialog::Select(int id, int index) {
  auto* list = dynamic_cast<ListBox*>(Usable(id));
  // Checked here because SetCurrent would turn a bad index into -1 and clear the selection.
  if (!list || index < -1 || index >= list->Count()) return false;
  list->SetCurrent(index);
  Command(id, Notification::SelectionChanged);
  return true;
}

bool Dialog::SelectItems(int id, const std::vector<int>& indices) {
  return SelectItems(id, indices, indices.empty() ? -1 : indices.back());
}

bool Dialog::SelectItems(int id, const std::vector<int>& indices, int caret) {
  auto* list = dynamic_cast<ListBox*>(Usable(id));
  if (!list || !list->SetSelection(indices, caret)) return false;
  Command(id, Notification::SelectionChanged);
  return true;
}

bool Dialog::FocusOn(int id) {
  Control* control = Usable(id);
  if (!control || !TakesFocus(*control)) return false;
  // The control already has the focus: this succeeds without a second FocusGained.
  if (focused_ == id) return true;
  focused_ = id;
  Command(id, Notification::FocusGained);
  return true;
}

bool Dialog::KeyInFocusedControl(Notification key) {
  // Looks for a handler first, so that false tells the caller the key is still unused.
  if (!Usable(focused_) || !handlers_.contains({focused_, key})) return false;
  Command(focused_, key);
  return true;
}

bool Dialog::PressReturn() {
  if (ended_) return false;
  // The focused control's own handler comes first, then the first default button, then a focused
  // button, and last a focused list box, where Return acts as a double click. A disabled default
  // button still ends the search: Click returns false and nothing else is tried.
  if (KeyInFocusedControl(Notification::ReturnPressed)) return true;
  for (const auto& control : controls_)
    if (control->GetKind() == Kind::DefaultButton) return Click(control->Id());
  Control* focused = Usable(focused_);
  if (dynamic_cast<Button*>(focused)) return Click(focused_);
  if (dynamic_cast<ListBox*>(focused)) return DoubleClick(focused_);
  return false;
}

bool Dialog::PressBackspace() { return !ended_ && KeyInFocusedControl(Notification::BackspacePressed); }

void Dialog::PressEscape() {
  // Goes straight to Command, so Escape works even when the dialog has no Cancel button or it is
  // disabled.
  if (!ended_) Command(kIdCancel, Notification::Clicked);
}

void Dialog::PressHelp() {
  if (!GetUi().ShowHelp(HelpCommand::Context, 0x20000 + static_cast<unsigned long>(Resource())))
    Message(HelpFailedMessage(), kProgramName, Buttons::Ok, Icon::Warning);
}

void Dialog::Command(int id, Notification notification) {
  try {
    // A registered handler replaces the default: with one for a click on kIdOk, OnOK runs only if
    // that handler calls it. Other notifications without a handler are ignored.
    auto it = handlers_.find({id, notification});
    if (it != handlers_.end()) {
      it->second();
    } else if (notification == Notification::Clicked && id == kIdOk) {
      OnOK();
    } else if (notification == Notification::Clicked && id == kIdCancel) {
      OnCancel();
    }
  } catch (const std::bad_alloc&) {
    // bad_alloc derives from std::exception, so its clause has to stand before the general one to
    // give the memory message.
    Message(OutOfMemoryMessage(), kProgramName, Buttons::Ok, Icon::Error);
  } catch (const std::exception& failure) {
    // A file-system error, or any other failure a command did not expect: the command is
    // abandoned where it stood and the window stays usable. The framework's message does
    // not say what failed; standard error does.
    std::fprintf(stderr, "tesselin: command %d of window %d failed: %s\n", id, Resource(), failure.what());
    if (notification == Notification::SystemCommand)
      Message(MenuCommandFailedMessage(), kProgramName, Buttons::Ok, Icon::Error);
    else
      ReportInternalError();
  }
}

void Dialog::ReportInternalError() const { Message(InternalErrorMessage(), kProgramName, Buttons::Ok, Icon::Error); }

void Dialog::OnInitDialog() { UpdateData(false); }

void Dialog::OnShown() {}

void Dialog::OnOK() {
  // A failed check has already shown its message, and the window stays open.
  if (UpdateData(true)) EndDialog(Result::Ok);
}

void Dialog::OnCancel() { EndDialog(Result::Cancel); }

void Dialog::Exchange(DataExchange&) {}

bool Dialog::UpdateData(bool save) {
  if (!save) {
    DataExchange load(*this, DataExchange::Pass::Load);
    Exchange(load);
    return true;
  }
  // Each pass has its own DataExchange, so the store pass starts with no failure and no remembered
  // value, and repeats the checks.
  DataExchange check(*this, DataExchange::Pass::Check);
  Exchange(check);
  if (!check.Ok()) return false;
  DataExchange store(*this, DataExchange::Pass::Store);
  Exchange(store);
  // Custom exchange code can still fail in this pass; fields exchanged before that point have then
  // been written.
  return store.Ok();
}

void Dialog::EndDialog(Result result) {
  // The first result stands; a later call changes nothing and does not tell the view again.
  if (ended_) return;
  ended_ = true;
  result_ = result;
  if (view_) view_->Ended();
}

void Dialog::Focus(int id) {
  Control* control = Find(id);
  if (!control) return;
  // Unlike FocusOn, this runs no FocusGained handler and accepts a disabled control; during
  // OnInitDialog, Open checks the choice afterwards.
  focused_ = id;
  if (view_) view_->FocusRequested(*control);
}

void Dialog::On(int id, Notification notification, std::function<void()> handler) {
  // A second registration for the same control and notification replaces the first.
  handlers_[{id, notification}] = std::move(handler);
}

}  // namespace tesselin::ui
