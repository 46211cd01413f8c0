// What leaving each activity scene resets: one row per activity, in reset_table.cpp.
// Statics that no row names are left alone (each controller sets them again when created).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace wumblers {

class ResetTable {
 public:
  struct Row {
    std::vector<std::string> scenes;  // the scene names the row applies to
    std::function<void()> reset;
  };

  static const std::vector<Row>& Rows();
  // Runs every row that names `sceneName`.
  static void Apply(std::string_view sceneName);
};

}  // namespace wumblers
