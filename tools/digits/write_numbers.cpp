// Writes whole numbers on the scenes' pads, as a child would, from the digits of the pendigits
// test writers (or, for tuning, the training writers): each number of 2 or 3 digits by one
// writer, each digit in its own place from left to right (now and then touching the one
// before), every stroke pressed, moved and released through the pad's pointer events with
// lifts of 0.2 to 0.5 s between strokes. It reports, per scene and length, how many numbers
// arrive whole, how many as another number and how many not at all, and the time of the whole
// read (the cast of the tick, with the segmentation and every digit's reading) of a
// three-digit number. Beside them, from the strokes as the pad recorded them: how often the
// segmentation found exactly the digits written, and how often every digit, read alone in
// its true strokes, is read right and accepted (what the reader allows at best).
//
//   build/tools/digits/write_numbers [--set test|train] [--numbers N] [--seed S]
//                                    [--height H] [--scenes A,B,...] [--data FILE]
//
// --numbers is how many numbers of each length each scene gets (default 300); --height the
// height of a written digit in pad units (the pad's height is 1.25 of them; default 0.6).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>

#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "engine/storage/key_value_store.h"
#include "engine/testing/harness.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "src/app/scene_list.h"
#include "src/glyphs/input/digit_segmentation.h"
#include "src/glyphs/input/glyph_draw_input.h"
#include "src/shell/game_controller.h"
#include "tools/digits/pendigits.h"

namespace {

using Orvik::GlyphRecognition::DigitReader;
using Orvik::GlyphRecognition::GlyphDrawInput;
using Points = std::vector<std::pair<float, float>>;
using Strokes = std::vector<Points>;

// The screen point of a point in the pad's normalised coordinates (one unit: 80 % of its height).
engine::Vector2 ScreenPoint(const engine::GameObject& pad, float x, float y) {
  const engine::Rect r = pad.rect();
  const float unit = r.height * 0.8f;
  const engine::Vector2 local{r.center().x + x * unit, r.center().y + y * unit};
  const engine::Vector2 world = pad.localToWorld().MultiplyPoint(local);
  return engine::Camera::WorldToScreenPoint({world.x, world.y, 0.0f});
}

struct Box {
  float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
  void Add(float x, float y) {
    x0 = std::min(x0, x);
    x1 = std::max(x1, x);
    y0 = std::min(y0, y);
    y1 = std::max(y1, y);
  }
};

Box BoxOf(const Strokes& strokes) {
  Box box;
  for (const auto& s : strokes)
    for (const auto& [x, y] : s) box.Add(x, y);
  return box;
}

// The digits of one number laid out on a pad `width` units wide: each `height` high (slim
// ones no wider than they are), side by side with gaps of -0.03 to 0.12 units (a negative
// gap: touching), the whole centred and shrunk when it would not fit.
Strokes LayOut(const std::vector<const pendigits::Digit*>& digits, float height, float width,
               std::mt19937& random) {
  std::uniform_real_distribution<float> gap(-0.03f, 0.12f), lift(-0.04f, 0.04f);
  std::vector<Strokes> placed;
  float x = 0.0f;
  for (std::size_t k = 0; k < digits.size(); ++k) {
    const Box box = BoxOf(digits[k]->strokes);
    const float scale = height / std::max(box.y1 - box.y0, 1e-3f);
    if (k > 0) x += gap(random);
    const float dy = lift(random);
    Strokes strokes;
    for (const auto& s : digits[k]->strokes) {
      auto& points = strokes.emplace_back();
      for (const auto& [px, py] : s)
        points.emplace_back(x + (px - box.x0) * scale, (py - box.y0) * scale - height / 2 + dy);
    }
    x += (box.x1 - box.x0) * scale;
    placed.push_back(std::move(strokes));
  }
  const float room = width - 0.12f;
  const float shrink = x > room ? room / x : 1.0f;
  Strokes all;
  for (auto& strokes : placed)
    for (auto& s : strokes) {
      for (auto& [px, py] : s) {
        px = (px - x / 2) * shrink;
        py *= shrink;
      }
      all.push_back(std::move(s));
    }
  return all;
}

void Write(engine::testing::Harness& h, const engine::GameObject& pad, const Strokes& strokes,
           std::mt19937& random) {
  std::uniform_real_distribution<double> lift(0.2, 0.5);
  for (std::size_t k = 0; k < strokes.size(); ++k) {
    const Points& s = strokes[k];
    if (s.empty()) continue;
    if (k > 0) h.StepSeconds(lift(random));
    h.PressScreen(ScreenPoint(pad, s.front().first, s.front().second));
    for (std::size_t i = 1; i < s.size(); ++i) h.MoveScreen(ScreenPoint(pad, s[i].first, s[i].second));
    h.ReleaseScreen(ScreenPoint(pad, s.back().first, s.back().second));
  }
}

struct Tally {
  int whole = 0, other = 0, none = 0;
  int segmented = 0, readable = 0;
  int total() const { return whole + other + none; }
};

std::string Text(engine::testing::Harness& h, const std::string& path) {
  const engine::GameObject* object = h.Find(path);
  const auto* text = object ? object->GetComponent<engine::Text>() : nullptr;
  return text ? text->text() : "";
}

}  // namespace

int main(int argc, char** argv) {
  const std::string set = pendigits::Option(argc, argv, "set", "test");
  const int numbers = std::stoi(pendigits::Option(argc, argv, "numbers", "300"));
  const float height = std::stof(pendigits::Option(argc, argv, "height", "0.6"));
  std::mt19937 random(static_cast<unsigned>(std::stoul(pendigits::Option(argc, argv, "seed", "1"))));
  const bool verbose = pendigits::Option(argc, argv, "verbose", "") == "1";
  std::vector<std::string> scenes;
  {
    std::stringstream list(pendigits::Option(argc, argv, "scenes", "MultiDigit,Counting,QuickFacts"));
    for (std::string name; std::getline(list, name, ',');) scenes.push_back(name);
  }

  std::map<std::string, std::vector<pendigits::Digit>> byWriter;
  for (auto& digit : pendigits::Load(pendigits::Option(argc, argv, "data", PENDIGITS_FILE)))
    if (digit.set == set) byWriter[digit.writer].push_back(std::move(digit));
  std::vector<std::string> writers;
  for (const auto& [writer, digits] : byWriter) writers.push_back(writer);
  if (writers.empty()) {
    std::fprintf(stderr, "no writers in the set \"%s\"\n", set.c_str());
    return 1;
  }

  engine::Resources::ClearRoots();
  engine::Resources::AddRoot(WUMBLERS_ASSETS_DIR);
  engine::Resources::AddRoot(WUMBLERS_GENERATED_ASSETS_DIR);
  const auto store = std::filesystem::temp_directory_path() / "wumblers-write-numbers";
  std::filesystem::remove_all(store);
  engine::KeyValueStore::SetDirectory(store);  // nothing learned: the shipped digits alone
  wumblers::SceneList::Install();

  std::printf("%s writers, %d numbers of each length per scene, digits %.2f pad units high\n", set.c_str(),
              numbers, height);
  std::vector<double> readTimes, pureTimes;
  for (const std::string& scene : scenes) {
    engine::testing::Harness h;
    wumblers::GameController::Level = scene == "Counting" ? 5 : 1;
    h.Load(scene);
    h.StepSeconds(1.0);
    engine::GameObject* pad = h.Find("Canvas/Pad");
    if (!pad) {
      std::fprintf(stderr, "%s: no pad\n", scene.c_str());
      continue;
    }
    auto* input = pad->GetComponent<GlyphDrawInput>();
    const float width = pad->rect().width / (pad->rect().height * 0.8f);
    const bool multi = scene == "MultiDigit";
    for (int length : {2, 3}) {
      Tally tally;
      std::map<std::string, int> misread;
      for (int n = 0; n < numbers; ++n) {
        const auto& digits = byWriter[writers[random() % writers.size()]];
        std::vector<const pendigits::Digit*> chosen;
        std::string intended;
        while (static_cast<int>(chosen.size()) < length) {
          const auto* digit = &digits[random() % digits.size()];
          if (chosen.empty() && digit->label == 0) continue;
          chosen.push_back(digit);
          intended += static_cast<char>('0' + digit->label);
        }
        Write(h, *pad, LayOut(chosen, height, width, random), random);
        {
          const auto timed = input->TimedStrokes();
          std::size_t written = 0;
          for (const auto* digit : chosen) written += digit->strokes.size();
          std::vector<std::vector<int>> truth;
          for (const auto* digit : chosen) {
            auto& group = truth.emplace_back();
            for (std::size_t k = 0; k < digit->strokes.size(); ++k)
              group.push_back(
                  static_cast<int>(truth.size() == 1 ? k : truth[truth.size() - 2].back() + 1 + k));
          }
          const auto readSome = [&](const std::vector<int>& some) {
            DigitReader::Strokes points;
            for (const int k : some)
              if (k < static_cast<int>(timed.size()))
                points.push_back(timed[static_cast<std::size_t>(k)].points);
            return input->reader->Read(points);
          };
          const auto groups =
              Orvik::GlyphRecognition::DigitSegmentation::Groups(timed, input->segmentation, readSome);
          if (groups == truth || timed.size() != written) {  // a stroke the pad took for a tap: unknown
            ++tally.segmented;
          } else if (verbose) {
            std::string shown;
            for (const auto& g : groups) {
              shown += "[";
              for (const int k : g) shown += std::to_string(k) + " ";
              shown += "]";
            }
            std::printf("    %s: %zu strokes recorded, segmented %s\n", intended.c_str(), timed.size(),
                        shown.c_str());
          }
          bool all = true;
          for (std::size_t k = 0; k < truth.size(); ++k) {
            const auto reading = readSome(truth[k]);
            all = all && reading.accepted && reading.digit == chosen[k]->label;
          }
          if (all) ++tally.readable;
        }
        std::string read;
        if (multi) {
          h.StepSeconds(1.5);
          read = Text(h, "Canvas/AnswerLine/Answer");
          h.Tap(*h.Find("Canvas/AnswerLine/Wipe"));
          // Digits kept on the pad beside a refused one go too.
          if (engine::GameObject* wipe = h.Find("Canvas/Drawing/Wipe"); wipe && wipe->activeInHierarchy())
            h.Tap(*wipe);
        } else {
          h.Step();
          {
            // The read alone: the segmentation and each digit's reading, as the cast makes them.
            const auto timed = input->TimedStrokes();
            const auto from = std::chrono::steady_clock::now();
            const auto groups = Orvik::GlyphRecognition::DigitSegmentation::Groups(
                timed, input->segmentation, [&](const std::vector<int>& some) {
                  DigitReader::Strokes points;
                  for (const int k : some) points.push_back(timed[static_cast<std::size_t>(k)].points);
                  return input->reader->Read(points);
                });
            for (const auto& group : groups) {
              DigitReader::Strokes points;
              for (const int k : group) points.push_back(timed[static_cast<std::size_t>(k)].points);
              input->reader->Read(points);
            }
            const auto to = std::chrono::steady_clock::now();
            if (length == 3)
              pureTimes.push_back(std::chrono::duration<double, std::milli>(to - from).count());
          }
          const auto start = std::chrono::steady_clock::now();
          input->Done();  // what the tick does
          const auto end = std::chrono::steady_clock::now();
          const double took = std::chrono::duration<double, std::milli>(end - start).count();
          if (length == 3) readTimes.push_back(took);
          if (verbose && took > 3.0) std::printf("    %s read in %.2f ms\n", intended.c_str(), took);
          h.Step();
          read = Text(h, "Canvas/Drawing/Done/Result");
          if (engine::GameObject* wipe = h.Find("Canvas/Drawing/Wipe"); wipe && wipe->activeInHierarchy())
            h.Tap(*wipe);
          h.StepSeconds(0.8);
        }
        if (read == intended) {
          ++tally.whole;
        } else if (read.empty()) {
          ++tally.none;
        } else {
          ++tally.other;
          ++misread[intended + "->" + read];
        }
      }
      const double all = tally.total();
      std::printf(
          "%-10s %d digits: %5.1f %% whole, %4.1f %% another number, %4.1f %% nothing (of %d); "
          "segmented right %5.1f %%, every digit readable alone %5.1f %%\n",
          scene.c_str(), length, 100.0 * tally.whole / all, 100.0 * tally.other / all,
          100.0 * tally.none / all, tally.total(), 100.0 * tally.segmented / all,
          100.0 * tally.readable / all);
      if (verbose)
        for (const auto& [what, count] : misread) std::printf("    %s x%d\n", what.c_str(), count);
    }
  }
  const auto report = [](std::vector<double> times, const char* what) {
    if (times.empty()) return;
    std::sort(times.begin(), times.end());
    const auto at = [&](double q) { return times[static_cast<std::size_t>(q * (times.size() - 1))]; };
    std::printf(
        "%s of a three-digit number: median %.2f ms, 95th percentile %.2f ms, longest %.2f ms (%zu)\n", what,
        at(0.5), at(0.95), times.back(), times.size());
  };
  report(pureTimes, "read (segmentation and readings)");
  report(readTimes, "cast of the tick (the read, the answer and the display)");
  std::filesystem::remove_all(store);
  return 0;
}
