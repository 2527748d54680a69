#pragma once
// A Ui for tests that plays a user: it expects each message box (text, caption, buttons)
// and gives the scripted answer, and hands each modal dialog to a handler that acts on it
// (types, clicks, confirms). An unexpected or missing question fails the test.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "platform/codec.h"
#include "ui/dialog.h"
#include "ui/services.h"
#include "ui/ui.h"

namespace tesselin::testing {

// Shift-JIS bytes of a UTF-8 literal, the program's one text function.
using platform::Sjis;

class ScriptedUi : public ui::Ui {
 public:
  using DialogHandler = std::function<void(ui::Dialog&)>;
  using FontHandler = std::function<bool(platform::LogicalFont&)>;

  ScriptedUi() = default;
  ~ScriptedUi() override;
  ScriptedUi(const ScriptedUi&) = delete;
  ScriptedUi& operator=(const ScriptedUi&) = delete;

  // The next question is this message box; the user answers.
  ScriptedUi& ExpectMessage(std::string text, std::string caption, ui::Buttons buttons, ui::Answer answer);
  // The next window is the dialog with this resource number; the handler plays the user and
  // must end it (a dialog left open fails the test and is cancelled).
  ScriptedUi& ExpectDialog(int resource, DialogHandler handler);
  template <class T>
  ScriptedUi& ExpectDialog(std::function<void(T&)> handler);
  // The next question is the font dialog: the handler sees the initial font, may change it,
  // and returns true to confirm or false to cancel.
  ScriptedUi& ExpectFont(FontHandler handler);
  // The next request is for help; ok says whether the viewer starts.
  ScriptedUi& ExpectHelp(ui::HelpCommand command, unsigned long topic, bool ok = true);

  // Shows a dialog the test made itself, played by handler (before the questions expected so far).
  ui::Result Play(ui::Dialog& dialog, DialogHandler handler);
  template <class T>
  ui::Result Play(T& dialog, std::function<void(T&)> handler);

  // Fails the test for every expectation that did not happen; the destructor calls it.
  void Verify();
  bool Done() const { return script_.empty(); }

  ui::Answer MessageBox(const std::string& text, const std::string& caption, ui::Buttons buttons,
                        ui::Icon icon) override;
  ui::Result RunModal(ui::Dialog& dialog) override;
  bool ChooseFont(platform::LogicalFont& font) override;
  bool ShowHelp(ui::HelpCommand command, unsigned long topic) override;

 private:
  enum class What { Message, Dialog, Font, Help };
  struct Step {
    What what = What::Message;
    std::string text, caption;
    ui::Buttons buttons = ui::Buttons::Ok;
    ui::Answer answer = ui::Answer::Ok;
    int resource = 0;
    DialogHandler dialog;
    FontHandler font;
    ui::HelpCommand help = ui::HelpCommand::Contents;
    unsigned long topic = 0;
    bool ok = true;
  };
  // The next step if it is of this kind; otherwise a failure and nothing.
  const Step* Next(What what, const std::string& seen);
  std::deque<Step> script_;
  Step current_;
};

// The services a window gets in a test: the scripted user, and a file chooser the test may
// set (empty: every choice is cancelled). Pass it where a window wants ui::Services&.
class ScriptedServices : public ScriptedUi {
 public:
  ScriptedServices() : services_{*this, {}} {}
  ui::Services& Services() { return services_; }
  operator ui::Services&() { return services_; }
  void SetChooser(ui::ChooseFile chooseFile) { services_.chooseFile = std::move(chooseFile); }

 private:
  ui::Services services_;
};

template <class T>
ScriptedUi& ScriptedUi::ExpectDialog(std::function<void(T&)> handler) {
  return ExpectDialog(0, [handler](ui::Dialog& dialog) {
    auto* typed = dynamic_cast<T*>(&dialog);
    if (!typed) {
      ADD_FAILURE() << "a dialog of another class opened (resource " << dialog.Resource() << ")";
      return;
    }
    handler(*typed);
  });
}

template <class T>
ui::Result ScriptedUi::Play(T& dialog, std::function<void(T&)> handler) {
  return Play(static_cast<ui::Dialog&>(dialog), [&dialog, handler](ui::Dialog&) { handler(dialog); });
}

}  // namespace tesselin::testing
