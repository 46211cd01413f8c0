/*
 * Lets a developer write a digit, tap its number and add it to a glyph-set file on disk. Build
 * lays out the paper, the ten number keys and the wipe button, whose listeners call Save or Wipe.
 * Save makes a named glyph from the pad's strokes and hands it to Append, which turns it into
 * JSON, inserts it in the file's text and replaces the file. The component holds the path, pad,
 * status line and drawn strokes, which Build sets before a key can be tapped.
 */
#include "src/app/glyph_recorder_scene.h"

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/scene.h"
#include "engine/resources/resources.h"
#include "engine/storage/regular_file.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "src/glyphs/engine/cap_stretch_stroke_graphic.h"
#include "src/glyphs/engine/stroke_graphic.h"
#include "src/glyphs/input/digit_reader.h"
#include "src/glyphs/input/glyph_draw_input.h"
#include "src/glyphs/input/glyph_drawer.h"
#include "src/handwriting/drawing_pad.h"
#include "src/shell/ui_kit.h"

namespace wumblers {

namespace {

using nlohmann::ordered_json;
using Orvik::GlyphRecognition::DigitReaderSettings;
using Orvik::GlyphRecognition::DrawingPad;
using Orvik::GlyphRecognition::Glyph;
using Orvik::GlyphRecognition::GlyphDrawInput;

// Six decimals, plenty for a glyph one unit across, and short in the file.
double Rounded(float v) { return std::round(static_cast<double>(v) * 1e6) / 1e6; }

ordered_json GlyphJson(const Glyph& glyph) {
  ordered_json strokes = ordered_json::array();
  for (const auto& stroke : glyph) {
    ordered_json points = ordered_json::array();
    // The float 0.1 widens to about 0.1000000015, which Rounded brings back to 0.1 for the file. A
    // braced pair of numbers becomes the array [x, y]; pairs that begin with a string, as below,
    // become object members.
    for (const auto& p : *stroke) points.push_back({Rounded(p.x), Rounded(p.y)});
    strokes.push_back({{"points", points}});
  }
  return {{"name", glyph.name}, {"variant", "recorded on the pad"}, {"strokes", strokes}};
}

std::optional<ordered_json> ParseSet(const std::string& text) {
  // With false as the last argument a syntax error gives a discarded value instead of an
  // exception, so broken text and a wrong shape end in the same empty result.
  ordered_json set = ordered_json::parse(text, nullptr, false);
  if (set.is_discarded() || !set.is_object() || !set.contains("glyphs") || !set["glyphs"].is_array())
    return std::nullopt;
  return set;
}

// The text with the glyph added as the last entry of "glyphs", one glyph per line as the
// shipped sets are written; none when the array does not close the file's text.
std::optional<std::string> Appended(const std::string& text, const ordered_json& set,
                                    const std::string& entry) {
  const std::size_t close = text.rfind(']');
  if (close == std::string::npos) return std::nullopt;
  // The blanks before the last bracket are dropped, so the comma lands right behind the previous
  // glyph; an empty array gets no comma.
  std::size_t end = close;
  while (end > 0 && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  const std::string joined = text.substr(0, end) + (set["glyphs"].empty() ? "" : ",") + "\n    " + entry +
                             "\n  " + text.substr(close);
  // The last bracket may belong to another array: in {"glyphs": [], "tags": []} the entry would
  // land in tags and the glyph count stay 0. Parsing the result again and comparing the count and
  // the last glyph catches this, and Append then takes its fallback.
  auto check = ParseSet(joined);
  if (!check || (*check)["glyphs"].size() != set["glyphs"].size() + 1 ||
      (*check)["glyphs"].back() != ordered_json::parse(entry))
    return std::nullopt;
  return joined;
}

}  // namespace

std::optional<int> GlyphRecorder::Append(const std::string& path, const Glyph& glyph, std::string& error) {
  const ordered_json entry = GlyphJson(glyph);
  // An absent file starts from this empty set, so it goes through the same parsing and insertion
  // as one that was read.
  std::string text = "{\n  \"glyphs\": [\n  ]\n}\n";
  // Only a regular file is read (a device or a FIFO named on the command line is refused
  // without reading it), and only up to a size no glyph set comes near.
  engine::RegularFile file = engine::ReadRegularFile(path, kMaxFileBytes);
  if (file.status == engine::RegularFile::Status::Read) {
    text = std::move(file.text);
  } else if (file.status != engine::RegularFile::Status::Missing) {
    error = file.error + "; nothing is saved there";
    return std::nullopt;
  }
  auto set = ParseSet(text);
  if (!set) {
    error = path + " is not a glyph set; it is left as it is";
    return std::nullopt;
  }
  // Counted before the fallback below adds the entry to the same set, which would make the number
  // one too high.
  const int count = static_cast<int>(set->at("glyphs").size()) + 1;
  std::optional<std::string> joined = Appended(text, *set, entry.dump());
  if (!joined) {
    (*set)["glyphs"].push_back(entry);
    // The fallback dumps the parsed set: its content and key order stay, but the whole file takes
    // this indentation.
    joined = set->dump(2) + "\n";
  }
  // Written beside the file and moved over it, so an interrupted write never leaves half a set.
  const std::string partial = path + ".partial";
  {
    std::ofstream out(partial, std::ios::trunc);
    out << *joined;
    // One test covers opening, writing and flushing, since a stream that failed earlier stays
    // failed. It stands inside the block because the destructor reports no error; the closing
    // brace then closes the file before the rename.
    if (!out.flush()) {
      error = "cannot write " + partial;
      return std::nullopt;
    }
  }
  std::error_code failed;
  std::filesystem::rename(partial, path, failed);
  if (failed) {
    error = "cannot replace " + path + ": " + failed.message();
    return std::nullopt;
  }
  return count;
}

void GlyphRecorder::Save(int digit) {
  if (!pad->strokeList || pad->strokeList->empty()) {
    status->SetText("Write a digit first");
    return;
  }
  std::vector<Orvik::GlyphRecognition::StrokePtr> copies;
  for (const auto& s : *pad->strokeList)
    copies.push_back(std::make_shared<Orvik::GlyphRecognition::Stroke>(*s));
  auto glyph = Glyph::CreateGlyph(copies, DigitReaderSettings{}.sampleDistance);
  glyph->name = std::to_string(digit);
  std::string error;
  const std::optional<int> count = Append(path, *glyph, error);
  status->SetText(count ? "Saved a " + glyph->name + ": " + std::to_string(*count) +
                              (*count == 1 ? " glyph" : " glyphs") + " in the file"
                        : error);
  // Runs after a failed save too: the message stays, but the digit has to be written again.
  Wipe();
}

void GlyphRecorder::Wipe() {
  pad->ClearInput();
  GlyphDrawInput::done = false;
  if (auto* shown = strokes.get()) shown->ClearStrokes();
}

void GlyphRecorder::Install(const std::string& file) {
  std::vector<engine::SceneInfo> scenes = engine::SceneManager::sceneList();
  // SceneList::Install sets a list without this scene, so this has to run after it. The lambda is
  // called later, when the scene is built, and so holds its own copy of the file name.
  scenes.push_back({kSceneName, [file](engine::Scene& scene) { Build(scene, file); }});
  engine::SceneManager::SetSceneList(scenes);
}

void GlyphRecorder::Build(engine::Scene& scene, const std::string& file) {
  auto& canvas = engine::Canvas::Create(scene);
  UiKit::Background(canvas, "sprites/ui/background_classroom", UiKit::kCream);
  UiKit::Label(canvas, "Title", "Write a digit, then tap its number", 56.0f, {1300.0f, 90.0f},
               {0.0f, 440.0f});
  auto& recorder = canvas.AddComponent<GlyphRecorder>();
  recorder.path = file;
  recorder.status = &UiKit::Label(canvas, "Status", "", 44.0f, {1300.0f, 70.0f}, {0.0f, 360.0f});
  if (!engine::IsRegularFileOrAbsent(file))
    recorder.status->SetText(file + " is not a regular file; nothing is saved there");

  constexpr float kSide = 560.0f;
  auto& paper =
      UiKit::Picture(canvas, DrawingPad::kPadName, "sprites/pad/paper", {kSide, kSide}, {-330.0f, -40.0f});
  auto& pad = paper.AddComponent<GlyphDrawInput>();
  pad.sampleDistance = DigitReaderSettings{}.sampleDistance;
  auto& drawer = paper.AddComponent<Orvik::GlyphRecognition::GlyphDrawer>();
  drawer.glyphInput = &pad;
  for (const char* name : {"Glyph", "Stroke"}) {
    auto& ribbons = paper.CreateChild(name);
    ribbons.SetSizeDelta({kSide * pad.normalizedGlyphSize, kSide * pad.normalizedGlyphSize});
    auto& graphic = ribbons.AddComponent<Orvik::GlyphRecognition::CapStretchStrokeGraphic>();
    graphic.relativeWidth = DrawingPad::kStrokeWidth;
    graphic.SetRaycastTarget(false);
    graphic.SetTexture(engine::Resources::LoadSprite("sprites/pad/brush"));
    graphic.SetColor(engine::Color::Hex(0x2f6fd6));
    (std::string(name) == "Glyph" ? drawer.currentGlyphGraphic : drawer.currentStrokeGraphic) = &graphic;
  }
  recorder.pad = &pad;
  recorder.strokes = drawer.currentGlyphGraphic;

  auto& keys = canvas.CreateChild("Digits");
  for (int digit = 0; digit < 10; ++digit) {
    // Two rows of five, 140 apart: 7 gives x = 180 + 2 * 140 - 140 = 320 and y = -40, right under
    // 2 in the upper row.
    const engine::Vector2 at{180.0f + (digit % 5) * 140.0f - 140.0f, digit < 5 ? 120.0f : -40.0f};
    auto& key =
        UiKit::PictureButton(keys, std::to_string(digit), "sprites/tiles/palette_key", {124.0f, 124.0f}, at);
    UiKit::OutlinedLabel(key.gameObject(), "Digit", std::to_string(digit), 80.0f, {124.0f, 124.0f},
                         {0.0f, 6.0f});
    UiKit::ClickSoundOnTap(key);
    key.AddListener([&recorder, digit] { recorder.Save(digit); });
  }
  auto& wipe = UiKit::PictureButton(canvas, "Wipe", "sprites/pad/wipe", {150.0f, 150.0f}, {320.0f, -240.0f});
  UiKit::ClickSoundOnTap(wipe);
  wipe.AddListener([&recorder] { recorder.Wipe(); });
}

}  // namespace wumblers
