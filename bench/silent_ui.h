#pragma once
// A Ui that is never asked anything: benchmarks run commands without questions.
#include <string>

#include "ui/dialog.h"
#include "ui/ui.h"

namespace tesselin::bench {

class SilentUi : public ui::Ui {
 public:
  ui::Answer MessageBox(const std::string&, const std::string&, ui::Buttons, ui::Icon) override { return ui::Answer::Ok; }
  ui::Result RunModal(ui::Dialog&) override { return ui::Result::Cancel; }
  bool ChooseFont(platform::LogicalFont&) override { return false; }
  bool ShowHelp(ui::HelpCommand, unsigned long) override { return false; }
};

}  // namespace tesselin::bench
