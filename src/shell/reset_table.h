// What leaving each activity scene resets: one row per activity, installed by the app from
// its activity rows. Statics that no row names are left alone (each controller sets them
// again when created).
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

  static void Install(std::vector<Row> rows);
  static const std::vector<Row>& Rows();
  // Runs every row that names `sceneName`; the scene's question set then starts afresh.
  static void Apply(std::string_view sceneName);

 private:
  static std::vector<Row>& rows();
};

}  // namespace wumblers
