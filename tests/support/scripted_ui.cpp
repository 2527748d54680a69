/*
 * Plays a user from one queue of steps. The Expect methods append to it, and the ui::Ui methods
 * take the front step through Next, compare the details and give its answer or run its handler.
 * Order counts across kinds: a message box expected before a dialog must come before it. A request
 * of another kind fails the test and leaves the queue as it is. Steps never reached are reported
 * by Verify.
 */
#include "support/scripted_ui.h"

#include "platform/codec.h"

namespace tesselin::testing {
namespace {

const char* ButtonsName(ui::Buttons b) {
  switch (b) {
    case ui::Buttons::Ok:
      return "Ok";
    case ui::Buttons::OkCancel:
      return "OkCancel";
    case ui::Buttons::YesNo:
      return "YesNo";
    case ui::Buttons::YesNoCancel:
      return "YesNoCancel";
  }
  return "?";
}

std::string Shown(const std::string& sjis) { return platform::Cp932ToUtf8(sjis); }

}  // namespace

ScriptedUi::~ScriptedUi() { Verify(); }

ScriptedUi& ScriptedUi::ExpectMessage(std::string text, std::string caption, ui::Buttons buttons, ui::Answer answer) {
  Step step;
  step.what = What::Message;
  step.text = std::move(text);
  step.caption = std::move(caption);
  step.buttons = buttons;
  step.answer = answer;
  script_.push_back(std::move(step));
  return *this;
}

ScriptedUi& ScriptedUi::ExpectDialog(int resource, DialogHandler handler) {
  Step step;
  step.what = What::Dialog;
  step.resource = resource;
  step.dialog = std::move(handler);
  script_.push_back(std::move(step));
  return *this;
}

ScriptedUi& ScriptedUi::ExpectFont(FontHandler handler) {
  Step step;
  step.what = What::Font;
  step.font = std::move(handler);
  script_.push_back(std::move(step));
  return *this;
}

ScriptedUi& ScriptedUi::ExpectHelp(ui::HelpCommand command, unsigned long topic, bool ok) {
  Step step;
  step.what = What::Help;
  step.help = command;
  step.topic = topic;
  step.ok = ok;
  script_.push_back(std::move(step));
  return *this;
}

ui::Result ScriptedUi::Play(ui::Dialog& dialog, DialogHandler handler) {
  Step step;
  step.what = What::Dialog;
  step.resource = dialog.Resource();
  step.dialog = std::move(handler);
  // Put in front because this dialog opens now; steps already queued then serve the questions it
  // raises. The step is used up when the dialog reaches this object's RunModal.
  script_.push_front(std::move(step));
  return dialog.DoModal();
}

void ScriptedUi::Verify() {
  for (const Step& step : script_) {
    switch (step.what) {
      case What::Message:
        ADD_FAILURE() << "expected message box did not appear: \"" << Shown(step.text) << "\" caption \""
                      << Shown(step.caption) << "\"";
        break;
      case What::Dialog:
        ADD_FAILURE() << "expected dialog did not open (resource " << step.resource << ")";
        break;
      case What::Font:
        ADD_FAILURE() << "expected font dialog did not open";
        break;
      case What::Help:
        ADD_FAILURE() << "expected help request did not come";
        break;
    }
  }
  // Emptied so that the destructor does not report the same steps again after a test has called
  // Verify itself.
  script_.clear();
}

const ScriptedUi::Step* ScriptedUi::Next(What what, const std::string& seen) {
  if (script_.empty() || script_.front().what != what) {
    ADD_FAILURE() << "unexpected " << seen
                  << (script_.empty() ? " (nothing more was expected)" : " (something else was expected next)");
    return nullptr;
  }
  // The step is moved out before its entry goes. The pointer returned stays valid, but the next
  // matching request overwrites what it points to.
  current_ = std::move(script_.front());
  script_.pop_front();
  return &current_;
}

ui::Answer ScriptedUi::MessageBox(const std::string& text, const std::string& caption, ui::Buttons buttons, ui::Icon) {
  std::string seen = "message box \"" + Shown(text) + "\" caption \"" + Shown(caption) + "\" buttons " +
                     ButtonsName(buttons);
  const Step* step = Next(What::Message, seen);
  if (!step) return buttons == ui::Buttons::Ok ? ui::Answer::Ok : ui::Answer::Cancel;
  EXPECT_EQ(Shown(step->text), Shown(text)) << "message text";
  // Different Shift-JIS bytes can decode to the same character, which the UTF-8 comparison above
  // would let pass.
  EXPECT_EQ(step->text, text) << "message bytes";
  EXPECT_EQ(Shown(step->caption), Shown(caption)) << "caption of \"" << Shown(text) << "\"";
  // One side is made a std::string so that the names are compared as text and not as pointers.
  EXPECT_EQ(ButtonsName(step->buttons), std::string(ButtonsName(buttons))) << "buttons of \"" << Shown(text) << "\"";
  return step->answer;
}

ui::Result ScriptedUi::RunModal(ui::Dialog& dialog) {
  std::string seen = "dialog (resource " + std::to_string(dialog.Resource()) + ")";
  const Step* step = Next(What::Dialog, seen);
  if (!step) return ui::Result::Cancel;
  // 0 accepts any resource: the typed ExpectDialog passes it and checks the dialog's class in its
  // handler instead.
  if (step->resource != 0) {
    EXPECT_EQ(step->resource, dialog.Resource()) << "resource of the dialog that opened";
  }
  // Copied because the handler may raise further questions, and Next then replaces current_ while
  // the handler is still running.
  DialogHandler handler = step->dialog;
  dialog.Open();
  dialog.Shown();
  // A dialog may end itself while opening; its step is then used up without the handler being
  // called.
  if (!dialog.Ended() && handler) handler(dialog);
  if (!dialog.Ended()) {
    ADD_FAILURE() << "the handler left " << seen << " open";
    return ui::Result::Cancel;
  }
  return dialog.GetResult();
}

bool ScriptedUi::ChooseFont(platform::LogicalFont& font) {
  const Step* step = Next(What::Font, "font dialog");
  if (!step || !step->font) return false;
  // The handler works on a copy, so what it changed before cancelling does not reach the caller's
  // font.
  platform::LogicalFont chosen = font;
  FontHandler handler = step->font;
  if (!handler(chosen)) return false;
  font = chosen;
  return true;
}

bool ScriptedUi::ShowHelp(ui::HelpCommand command, unsigned long topic) {
  const Step* step = Next(What::Help, "help request");
  if (!step) return false;
  EXPECT_EQ(static_cast<int>(step->help), static_cast<int>(command)) << "help command";
  EXPECT_EQ(step->topic, topic) << "help topic";
  return step->ok;
}

}  // namespace tesselin::testing
