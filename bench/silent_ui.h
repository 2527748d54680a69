#pragma once
// Uis for benchmarks, which run commands without questions: one that is never asked
// anything, and one that plays every child window with one handler.
#include <functional>
#include <string>

#include "ui/dialog.h"
#include "ui/ui.h"

namespace tesselin::bench {

class SilentUi : public ui::Ui {
 public:
  ui::Answer MessageBox(const std::string&, const std::string&, ui::Buttons, ui::Icon) override {
    return ui::Answer::Ok;
  }
  ui::Result RunModal(ui::Dialog&) override { return ui::Result::Cancel; }
  bool ChooseFont(platform::LogicalFont&) override { return false; }
  bool ShowHelp(ui::HelpCommand, unsigned long) override { return false; }
};

// The step after a window's opening; a baseline build of an older tree (tools/bench.sh) may
// have none.
template <typename Window>
void AfterOpening(Window& dialog) {
  if constexpr (requires { dialog.Shown(); }) dialog.Shown();
}

class PlayingUi : public SilentUi {
 public:
  std::function<void(ui::Dialog&)> play;
  ui::Result RunModal(ui::Dialog& dialog) override {
    dialog.Open();
    AfterOpening(dialog);
    if (play) play(dialog);
    return dialog.GetResult();
  }
};

}  // namespace tesselin::bench
