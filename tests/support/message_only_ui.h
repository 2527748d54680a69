#pragma once
// The base of the small test doubles that only expect message boxes: any window, font
// dialog or help request fails the test.
#include <gtest/gtest.h>

#include "ui/ui.h"

namespace tesselin::testing {

class MessageOnlyUi : public ui::Ui {
 public:
  ui::Result RunModal(ui::Dialog&) override {
    ADD_FAILURE() << "unexpected window";
    return ui::Result::Cancel;
  }
  bool ChooseFont(platform::LogicalFont&) override {
    ADD_FAILURE() << "unexpected font dialog";
    return false;
  }
  bool ShowHelp(ui::HelpCommand, unsigned long) override {
    ADD_FAILURE() << "unexpected help request";
    return false;
  }
};

}  // namespace tesselin::testing
