#pragma once
// The context help of the control panel: the fixed texts and the numbers the controls
// carry once "Direkthilfe erlauben" has been clicked.

#include <string>
#include <utility>
#include <vector>

namespace ord {

// Texts 0..kHelpTextCount-1; text 0 stands for every control without help.
constexpr int kHelpTextCount = 22;

// The text of a help number; numbers below 1 or beyond the table give text 0.
const std::string& HelpText(int number);

// The controls (records of Ctl) and their help numbers in the order they are attached;
// a later row for the same control replaces an earlier one (ComboBox1: 10, then 17).
const std::vector<std::pair<const void*, int>>& HelpNumberAssignments();

}  // namespace ord
