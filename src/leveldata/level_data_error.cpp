/*
 * Builds the message text once, at construction, leaving out whichever position is not known.
 */
#include "src/leveldata/level_data_error.h"

namespace wumblers {
namespace {

std::string Describe(int line, int field, const std::string& problem) {
  std::string where = "level data";
  if (line > 0) where += " line " + std::to_string(line);
  if (field > 0) where += (line > 0 ? ", field " : " field ") + std::to_string(field);
  return where + ": " + problem;
}

}  // namespace

LevelDataError::LevelDataError(int line, int field, const std::string& problem)
    : std::runtime_error(Describe(line, field, problem)), line_(line), field_(field) {}

}  // namespace wumblers
