#include "src/shell/learning_path.h"

#include <algorithm>
#include <ctime>
#include <map>
#include <set>

namespace wumblers {

LearningPath::Level LearningPath::After(Level kept, const Set& set) {
  const int level = std::clamp(set.level, 1, kLevels);
  if (!set.won) {
    if (set.wrong > set.answers) return {std::max(1, level - 1), 0};
    return {level, kept.poorSets};
  }
  if (set.answers > 0 && set.firstTry * 10 >= set.answers * 9) return {std::min(kLevels, level + 1), 0};
  if (set.firstTry * 2 < set.answers) {
    if (kept.poorSets + 1 >= 2) return {std::max(1, level - 1), 0};
    return {level, kept.poorSets + 1};
  }
  return {level, 0};
}

std::int64_t LearningPath::Day(std::int64_t at) {
  std::time_t t = static_cast<std::time_t>(at);
  std::tm local{};
  localtime_r(&t, &local);
  // Days from the civil date (Howard Hinnant's algorithm), whatever the clock's changes.
  std::int64_t y = local.tm_year + 1900;
  const int m = local.tm_mon + 1;
  const int d = local.tm_mday;
  y -= m <= 2 ? 1 : 0;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

int LearningPath::Spacing(std::size_t daysAnswered) {
  return kSpacing[std::min(daysAnswered, std::size(kSpacing) - 1)];
}

std::vector<LearningPath::Fact> LearningPath::PracticeList(const std::vector<Answer>& answers) {
  struct Track {
    Fact fact;
    bool listed = false;
    std::int64_t listedOn = 0;
    std::set<std::int64_t> answeredOn;  // the later days it was answered on
    std::set<std::int64_t> rightOn;     // right at the first try, since it was last missed
  };
  std::map<std::string, Track> tracks;
  std::vector<std::string> order;  // the facts in the order they were first missed
  for (const Answer& a : answers) {
    if (a.fact.empty()) continue;
    const std::int64_t day = Day(a.at);
    auto [it, fresh] = tracks.try_emplace(a.fact);
    Track& t = it->second;
    if (!a.firstTry) {
      if (!t.listed) {
        if (std::find(order.begin(), order.end(), a.fact) == order.end()) order.push_back(a.fact);
        t.listed = true;
        t.listedOn = day;
        t.answeredOn.clear();
      }
      if (day > t.listedOn) t.answeredOn.insert(day);
      t.rightOn.clear();
      t.fact = {a.fact, a.activity, day + Spacing(t.answeredOn.size()), 0};
      continue;
    }
    if (!t.listed) continue;
    if (day > t.listedOn) t.answeredOn.insert(day);
    t.rightOn.insert(day);
    t.fact.rightDays = static_cast<int>(t.rightOn.size());
    if (t.fact.rightDays >= kRightDaysToLeave) {
      t.listed = false;
      continue;
    }
    t.fact.due = day + Spacing(t.answeredOn.size());
  }
  std::vector<Fact> list;
  for (const std::string& fact : order)
    if (tracks[fact].listed) list.push_back(tracks[fact].fact);
  std::stable_sort(list.begin(), list.end(), [](const Fact& a, const Fact& b) { return a.due < b.due; });
  return list;
}

std::vector<LearningPath::Fact> LearningPath::Due(const std::vector<Fact>& list, std::int64_t now) {
  std::vector<Fact> due;
  const std::int64_t today = Day(now);
  for (const Fact& f : list)
    if (f.due <= today) due.push_back(f);
  return due;
}

std::vector<std::string> LearningPath::PracticeSet(const std::vector<Fact>& list, std::int64_t now) {
  std::vector<std::string> questions;
  for (const Fact& f : Due(list, now)) questions.push_back(f.fact);
  if (questions.empty()) return questions;
  for (const Fact& f : list)
    if (std::find(questions.begin(), questions.end(), f.fact) == questions.end()) questions.push_back(f.fact);
  questions.resize(std::min<std::size_t>(questions.size(), kPracticeQuestions));
  for (std::size_t i = 0; questions.size() < kPracticeQuestions; ++i) questions.push_back(questions[i]);
  return questions;
}

}  // namespace wumblers
