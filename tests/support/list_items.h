#pragma once
// The texts of a list box's items, in order, for comparing a whole list at once.
#include <string>
#include <vector>

#include "ui/controls.h"

namespace tesselin::testing {

inline std::vector<std::string> ListItems(const ui::ListBox& list) {
  std::vector<std::string> items;
  for (int i = 0; i < list.Count(); ++i) items.push_back(list.Text(i));
  return items;
}

}  // namespace tesselin::testing
