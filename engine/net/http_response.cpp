/*
 * Hands out the body one line per call, with readPos_ as the cursor.
 */
#include "engine/net/http.h"

namespace engine {

bool HttpResponse::ReadLine(std::string& line) {
  if (readPos_ >= body.size()) return false;
  std::size_t end = body.find('\n', readPos_);
  if (end == std::string::npos) end = body.size();
  line.assign(body, readPos_, end - readPos_);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  // Skips the newline: "a\n" leaves 2, the body's size, so no empty last line follows.
  readPos_ = end + 1;
  return true;
}

}  // namespace engine
