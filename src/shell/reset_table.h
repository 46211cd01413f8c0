// What leaving each activity scene resets: one row per activity, installed by the app from
// its activity rows. Statics that no row names are left alone (each controller sets them
// again when created).
#pragma once

#include <functional>
#include <map>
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
  // `sceneName` is being entered at `level`. A set left without a reset (the back key) is
  // resumed at the level it was played at only: at another level the scene's rows run, so
  // that level's set starts afresh. Returns whether they ran.
  static bool EnterAt(std::string_view sceneName, int level);

 private:
  static std::vector<Row>& rows();
  // The level each scene's set was entered at since its last reset.
  static std::map<std::string, int, std::less<>>& levels();
};

}  // namespace wumblers
