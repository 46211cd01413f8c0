// Calls into the system's code (lifecycle calls, events, listeners, delayed calls). Content
// errors must never stop the app: an exception ends the one call that threw, is logged
// with its message, and the caller goes on.
#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/log.h"

namespace engine {

// Runs `f`; returns false (after logging "<what>: <message>") when it threw.
template <class F>
bool CallSafely(std::string_view what, F&& f) {
  try {
    std::forward<F>(f)();
    return true;
  } catch (const std::exception& e) {
    Log::Error(std::string(what) + ": " + e.what());
  } catch (...) {
    Log::Error(std::string(what) + ": unknown exception");
  }
  return false;
}

}  // namespace engine
