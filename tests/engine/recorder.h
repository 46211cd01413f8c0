// A behaviour that writes every lifecycle call it receives into a shared journal, so
// tests can compare the order of calls across objects.
#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"

namespace engine_test {

inline std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

class Recorder : public engine::Behaviour {
 public:
  void OnCreate() override { Note("create"); }
  void OnEnable() override { Note("enable"); }
  void Start() override { Note("start"); }
  void Update() override { ++updates; }
  void OnDisable() override { Note("disable"); }
  void OnDestroy() override { Note("destroy"); }
  int updates = 0;

 private:
  void Note(const char* call) { Journal().push_back(gameObject().name() + ":" + call); }
};

}  // namespace engine_test
