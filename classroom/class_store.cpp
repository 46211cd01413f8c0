#include "classroom/class_store.h"

#include <string_view>

namespace wumblers::classroom {

namespace {

constexpr int kSchemaVersion = 1;

// {id} is the dialect's auto-numbered key column.
const char* const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS teachers(id {id}, name TEXT NOT NULL UNIQUE, password_hash TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS teacher_tokens(token_hash TEXT PRIMARY KEY, teacher_id BIGINT NOT NULL "
    "REFERENCES teachers(id) ON DELETE CASCADE, created BIGINT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS classes(id {id}, code TEXT NOT NULL UNIQUE, name TEXT NOT NULL, teacher_id "
    "BIGINT "
    "NOT NULL REFERENCES teachers(id) ON DELETE CASCADE, assignment TEXT NOT NULL DEFAULT '[]', last_event "
    "BIGINT NOT NULL DEFAULT 0)",
    "CREATE INDEX IF NOT EXISTS classes_by_teacher ON classes(teacher_id)",
    "CREATE TABLE IF NOT EXISTS children(id {id}, class_id BIGINT NOT NULL REFERENCES classes(id) ON DELETE "
    "CASCADE, device_child TEXT NOT NULL, name TEXT NOT NULL, token_hash TEXT NOT NULL UNIQUE, joined BIGINT "
    "NOT "
    "NULL, UNIQUE(class_id, device_child))",
    "CREATE TABLE IF NOT EXISTS answers(seq {id}, child_id BIGINT NOT NULL REFERENCES children(id) ON DELETE "
    "CASCADE, class_id BIGINT NOT NULL, event_id TEXT NOT NULL, kind TEXT NOT NULL, activity TEXT NOT NULL, "
    "level "
    "BIGINT NOT NULL, question BIGINT NOT NULL, first_try BIGINT NOT NULL, millis BIGINT NOT NULL, at BIGINT "
    "NOT "
    "NULL, wrong_run BIGINT NOT NULL, UNIQUE(child_id, event_id))",
    "CREATE INDEX IF NOT EXISTS answers_by_class ON answers(class_id, seq)",
    "CREATE TABLE IF NOT EXISTS schema_version(version BIGINT NOT NULL)",
};

const char* const kAnswerColumns =
    "a.seq, a.child_id, c.name, a.event_id, a.kind, a.activity, a.level, a.question, a.first_try, a.millis, "
    "a.at, "
    "a.wrong_run";

ClassStore::Answer ReadAnswer(const SqlRow& row) {
  ClassStore::Answer answer;
  answer.seq = row.Int(0);
  answer.childId = row.Int(1);
  answer.child = row.Text(2);
  answer.event = {row.Text(3), row.Text(4),     row.Text(5), row.Int(6),
                  row.Int(7),  row.Int(8) != 0, row.Int(9),  row.Int(10)};
  answer.wrongInARow = row.Int(11);
  return answer;
}

std::string WithDialect(std::string sql, const std::string& idColumn) {
  constexpr std::string_view kId = "{id}";
  for (auto at = sql.find(kId); at != std::string::npos; at = sql.find(kId))
    sql.replace(at, kId.size(), idColumn);
  return sql;
}

}  // namespace

ClassStore::ClassStore(std::unique_ptr<Database> database) : database_(std::move(database)) {
  CreateSchema();
}

void ClassStore::CreateSchema() {
  // Two processes starting at once may both create a table; the loser's second try finds it.
  for (int attempt = 0;; ++attempt) {
    try {
      database_->Transaction([&](SqlConnection& sql) {
        for (const char* statement : kSchema) sql.Exec(WithDialect(statement, database_->AutoIdColumn()));
        auto version = sql.Exec("SELECT version FROM schema_version");
        if (version.empty()) {
          sql.Exec("INSERT INTO schema_version(version) VALUES($1)", {std::int64_t{kSchemaVersion}});
        } else if (version.front().Int(0) > kSchemaVersion) {
          throw std::runtime_error("the database was made by a newer version of this server");
        }
      });
      return;
    } catch (const DatabaseError&) {
      if (attempt == 2) throw;
    }
  }
}

void ClassStore::SetTeacher(const std::string& name, const std::string& passwordHash) {
  database_->Transaction([&](SqlConnection& sql) {
    sql.Exec(
        "INSERT INTO teachers(name, password_hash) VALUES($1, $2) ON CONFLICT(name) DO UPDATE SET "
        "password_hash = "
        "excluded.password_hash",
        {name, passwordHash});
    // A new password ends the sessions of the old one.
    sql.Exec("DELETE FROM teacher_tokens WHERE teacher_id IN (SELECT id FROM teachers WHERE name = $1)",
             {name});
  });
}

std::optional<ClassStore::Teacher> ClassStore::FindTeacher(const std::string& name) {
  std::optional<Teacher> teacher;
  database_->Transaction([&](SqlConnection& sql) {
    auto rows = sql.Exec("SELECT id, password_hash FROM teachers WHERE name = $1", {name});
    if (!rows.empty()) teacher = Teacher{rows[0].Int(0), rows[0].Text(1)};
  });
  return teacher;
}

void ClassStore::AddTeacherToken(const std::string& tokenHash, std::int64_t teacherId, std::int64_t now) {
  database_->Transaction([&](SqlConnection& sql) {
    sql.Exec("DELETE FROM teacher_tokens WHERE teacher_id = $1 AND created < $2",
             {teacherId, now - std::int64_t{7 * 24 * 3600}});
    sql.Exec("INSERT INTO teacher_tokens(token_hash, teacher_id, created) VALUES($1, $2, $3)",
             {tokenHash, teacherId, now});
  });
}

std::optional<std::int64_t> ClassStore::TeacherOfToken(const std::string& tokenHash, std::int64_t notBefore) {
  std::optional<std::int64_t> teacher;
  database_->Transaction([&](SqlConnection& sql) {
    auto rows = sql.Exec("SELECT teacher_id FROM teacher_tokens WHERE token_hash = $1 AND created >= $2",
                         {tokenHash, notBefore});
    if (!rows.empty()) teacher = rows[0].Int(0);
  });
  return teacher;
}

bool ClassStore::AddClass(const std::string& code, const std::string& name, std::int64_t teacherId) {
  bool added = false;
  database_->Transaction([&](SqlConnection& sql) {
    added =
        !sql.Exec(
                "INSERT INTO classes(code, name, teacher_id) VALUES($1, $2, $3) ON CONFLICT(code) DO NOTHING "
                "RETURNING id",
                {code, name, teacherId})
             .empty();
  });
  return added;
}

std::optional<ClassStore::ClassInfo> ClassStore::FindClass(const std::string& code) {
  std::optional<ClassInfo> found;
  database_->Transaction([&](SqlConnection& sql) {
    auto rows =
        sql.Exec("SELECT id, code, name, teacher_id, assignment FROM classes WHERE code = $1", {code});
    if (!rows.empty())
      found = ClassInfo{rows[0].Int(0), rows[0].Text(1), rows[0].Text(2), rows[0].Int(3), rows[0].Text(4)};
  });
  return found;
}

std::optional<ClassStore::ClassInfo> ClassStore::FindClassById(std::int64_t id) {
  std::optional<ClassInfo> found;
  database_->Transaction([&](SqlConnection& sql) {
    auto rows = sql.Exec("SELECT id, code, name, teacher_id, assignment FROM classes WHERE id = $1", {id});
    if (!rows.empty())
      found = ClassInfo{rows[0].Int(0), rows[0].Text(1), rows[0].Text(2), rows[0].Int(3), rows[0].Text(4)};
  });
  return found;
}

std::vector<ClassStore::ClassInfo> ClassStore::ClassesOf(std::int64_t teacherId) {
  std::vector<ClassInfo> classes;
  database_->Transaction([&](SqlConnection& sql) {
    for (const auto& row : sql.Exec(
             "SELECT id, code, name, teacher_id, assignment FROM classes WHERE teacher_id = $1 ORDER BY id",
             {teacherId})) {
      classes.push_back({row.Int(0), row.Text(1), row.Text(2), row.Int(3), row.Text(4)});
    }
  });
  return classes;
}

void ClassStore::SetAssignment(std::int64_t classId, const std::string& assignment) {
  database_->Transaction([&](SqlConnection& sql) {
    sql.Exec("UPDATE classes SET assignment = $2 WHERE id = $1", {classId, assignment});
  });
}

std::optional<std::int64_t> ClassStore::Join(std::int64_t classId, const std::string& deviceChild,
                                             const std::string& name, const std::string& tokenHash,
                                             std::int64_t now) {
  std::optional<std::int64_t> child;
  database_->Transaction([&](SqlConnection& sql) {
    if (!sql.Exec("SELECT id FROM children WHERE class_id = $1 AND name = $2 AND device_child <> $3",
                  {classId, name, deviceChild})
             .empty()) {
      return;
    }
    auto rows = sql.Exec(
        "INSERT INTO children(class_id, device_child, name, token_hash, joined) VALUES($1, $2, $3, $4, $5) "
        "ON CONFLICT(class_id, device_child) DO UPDATE SET name = excluded.name, token_hash = "
        "excluded.token_hash "
        "RETURNING id",
        {classId, deviceChild, name, tokenHash, now});
    child = rows.at(0).Int(0);
  });
  return child;
}

std::optional<ClassStore::Device> ClassStore::FindDevice(const std::string& tokenHash) {
  std::optional<Device> device;
  database_->Transaction([&](SqlConnection& sql) {
    auto rows = sql.Exec("SELECT id, class_id FROM children WHERE token_hash = $1", {tokenHash});
    if (!rows.empty()) device = Device{rows[0].Int(0), rows[0].Int(1)};
  });
  return device;
}

std::vector<ClassStore::Child> ClassStore::Children(std::int64_t classId) {
  std::vector<Child> children;
  database_->Transaction([&](SqlConnection& sql) {
    for (const auto& row :
         sql.Exec("SELECT id, name, joined FROM children WHERE class_id = $1 ORDER BY name, id", {classId})) {
      children.push_back({row.Int(0), row.Text(1), row.Int(2)});
    }
  });
  return children;
}

bool ClassStore::RemoveChild(std::int64_t classId, std::int64_t childId) {
  bool removed = false;
  database_->Transaction([&](SqlConnection& sql) {
    sql.Exec("DELETE FROM answers WHERE child_id = $1 AND class_id = $2", {childId, classId});
    removed =
        !sql.Exec("DELETE FROM children WHERE id = $1 AND class_id = $2 RETURNING id", {childId, classId})
             .empty();
  });
  return removed;
}

std::size_t ClassStore::AddEvents(const Device& device, const std::vector<Event>& events, std::int64_t now) {
  std::size_t added = 0;
  database_->Transaction([&](SqlConnection& sql) {
    // Locks the class's row until the commit (PostgreSQL), so that the class's answers are
    // numbered in the order they become visible and a reader's cursor never skips one.
    sql.Exec("UPDATE classes SET last_event = $2 WHERE id = $1", {device.classId, now});
    auto last = sql.Exec("SELECT wrong_run FROM answers WHERE child_id = $1 ORDER BY seq DESC LIMIT 1",
                         {device.childId});
    std::int64_t wrongRun = last.empty() ? 0 : last[0].Int(0);
    for (const auto& e : events) {
      std::int64_t run = e.kind == "wrong" ? wrongRun + 1 : 0;
      auto rows = sql.Exec(
          "INSERT INTO answers(child_id, class_id, event_id, kind, activity, level, question, first_try, "
          "millis, at, "
          "wrong_run) VALUES($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11) ON CONFLICT(child_id, event_id) "
          "DO "
          "NOTHING RETURNING seq",
          {device.childId, device.classId, e.id, e.kind, e.activity, e.level, e.question,
           std::int64_t{e.firstTry ? 1 : 0}, e.millis, e.at, run});
      if (!rows.empty()) {
        ++added;
        wrongRun = run;
      }
    }
  });
  return added;
}

std::vector<ClassStore::Answer> ClassStore::Answers(std::int64_t classId, std::int64_t since,
                                                    std::int64_t limit) {
  std::vector<Answer> answers;
  database_->Transaction([&](SqlConnection& sql) {
    for (const auto& row :
         sql.Exec(std::string("SELECT ") + kAnswerColumns +
                      " FROM answers a JOIN children c ON c.id = a.child_id WHERE a.class_id = $1 "
                      "AND a.seq > $2 ORDER BY a.seq LIMIT $3",
                  {classId, since, limit})) {
      answers.push_back(ReadAnswer(row));
    }
  });
  return answers;
}

std::vector<ClassStore::Answer> ClassStore::LatestAnswers(std::int64_t classId) {
  std::vector<Answer> answers;
  database_->Transaction([&](SqlConnection& sql) {
    for (const auto& row : sql.Exec(
             std::string("SELECT ") + kAnswerColumns +
                 " FROM answers a JOIN children c ON c.id = a.child_id WHERE a.seq IN (SELECT max(seq) FROM "
                 "answers WHERE class_id = $1 GROUP BY child_id) ORDER BY a.seq",
             {classId})) {
      answers.push_back(ReadAnswer(row));
    }
  });
  return answers;
}

}  // namespace wumblers::classroom
