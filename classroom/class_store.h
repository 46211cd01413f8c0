// What the classroom server keeps: teachers, their classes, the children who joined them
// and every answer the children's devices sent. All of it lives in the database (SQLite or
// PostgreSQL, one schema): the server holds nothing of its own, so several server processes
// can share one database.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "classroom/database.h"

namespace wumblers::classroom {

class ClassStore {
 public:
  struct Teacher {
    std::int64_t id = 0;
    std::string passwordHash;
  };
  struct ClassInfo {
    std::int64_t id = 0;
    std::string code;
    std::string name;
    std::int64_t teacherId = 0;
    std::string assignment;  // JSON: [{"activity","level"}...]
  };
  struct Device {
    std::int64_t childId = 0;
    std::int64_t classId = 0;
  };
  struct Child {
    std::int64_t id = 0;
    std::string name;
    std::int64_t joined = 0;  // seconds since 1970
  };
  // One answer as the device made it.
  struct Event {
    std::string id;    // a UUID made on the device
    std::string kind;  // "answer" (right), "wrong" or "set" (a set won)
    std::string activity;
    std::int64_t level = 0;
    std::int64_t question = 0;
    bool firstTry = false;
    std::int64_t millis = 0;  // from the question's start to this answer
    std::int64_t at = 0;      // when, seconds since 1970
    bool operator==(const Event&) const = default;
  };
  // An answer as the class sees it: in the order the server stored it (`seq`, the cursor).
  struct Answer {
    std::int64_t seq = 0;
    std::int64_t childId = 0;
    std::string child;
    Event event;
    std::int64_t wrongInARow = 0;  // wrong answers of the child up to this one
  };

  explicit ClassStore(std::unique_ptr<Database> database);

  void SetTeacher(const std::string& name, const std::string& passwordHash);
  std::optional<Teacher> FindTeacher(const std::string& name);
  void AddTeacherToken(const std::string& tokenHash, std::int64_t teacherId, std::int64_t now);
  // The teacher of a token made at `notBefore` or later.
  std::optional<std::int64_t> TeacherOfToken(const std::string& tokenHash, std::int64_t notBefore);

  // False when the code is taken.
  bool AddClass(const std::string& code, const std::string& name, std::int64_t teacherId);
  std::optional<ClassInfo> FindClass(const std::string& code);
  std::optional<ClassInfo> FindClassById(std::int64_t id);
  std::vector<ClassInfo> ClassesOf(std::int64_t teacherId);
  void SetAssignment(std::int64_t classId, const std::string& assignment);

  // The child `deviceChild` of a device joins (again: with a new token, the old one void).
  // None when another child of the class has that name.
  std::optional<std::int64_t> Join(std::int64_t classId, const std::string& deviceChild,
                                   const std::string& name, const std::string& tokenHash, std::int64_t now);
  std::optional<Device> FindDevice(const std::string& tokenHash);
  std::vector<Child> Children(std::int64_t classId);
  // The child and every answer of theirs; false when the class has no such child.
  bool RemoveChild(std::int64_t classId, std::int64_t childId);

  // Stores the events that are new, in one transaction; how many were new.
  std::size_t AddEvents(const Device& device, const std::vector<Event>& events, std::int64_t now);
  std::vector<Answer> Answers(std::int64_t classId, std::int64_t since, std::int64_t limit);
  // Each child's latest answer: who plays what now.
  std::vector<Answer> LatestAnswers(std::int64_t classId);

 private:
  void CreateSchema();
  std::unique_ptr<Database> database_;
};

}  // namespace wumblers::classroom
