#include "src/glyphs/engine/glyph_set_loader.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/resources/resources.h"

namespace Orvik::GlyphRecognition {

namespace {

using nlohmann::json;

[[noreturn]] void Fail(const std::string& what) { throw std::invalid_argument("Glyph set: " + what); }

const json& Field(const json& object, const char* key, const std::string& where) {
  if (!object.is_object() || !object.contains(key)) Fail(where + " has no \"" + key + "\"");
  return object.at(key);
}

std::shared_ptr<Stroke> ReadStroke(const json& stroke, const std::string& where) {
  const json& points = Field(stroke, "points", where);
  if (!points.is_array()) Fail(where + ": \"points\" is not a list");
  std::vector<Vector2> read;
  read.reserve(points.size());
  for (const json& p : points) {
    if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
      Fail(where + ": a point is not an [x, y] pair of numbers");
    const Vector2 point(p[0].get<float>(), p[1].get<float>());
    if (!std::isfinite(point.x) || !std::isfinite(point.y))
      Fail(where + ": a point is beyond the float range");
    read.push_back(point);
  }
  return std::make_shared<Stroke>(read);
}

std::shared_ptr<Glyph> ReadGlyph(const json& glyph, std::size_t index) {
  const std::string where = "glyph " + std::to_string(index);
  const json& name = Field(glyph, "name", where);
  if (!name.is_string()) Fail(where + ": \"name\" is not a text");
  const json& strokes = Field(glyph, "strokes", where);
  if (!strokes.is_array()) Fail(where + ": \"strokes\" is not a list");
  std::vector<std::shared_ptr<Stroke>> read;
  for (std::size_t s = 0; s < strokes.size(); ++s)
    read.push_back(
        ReadStroke(strokes[s], where + " (\"" + name.get<std::string>() + "\") stroke " + std::to_string(s)));
  return std::make_shared<Glyph>(std::move(read), name.get<std::string>());
}

}  // namespace

std::shared_ptr<GlyphSet> GlyphSetLoader::FromJson(const std::string& text) {
  json document;
  try {
    document = json::parse(text);
  } catch (const json::exception& e) {  // not JSON, or a number beyond a double (1e400)
    Fail(std::string("not JSON: ") + e.what());
  }
  const json& glyphs = Field(document, "glyphs", "the set");
  if (!glyphs.is_array()) Fail("\"glyphs\" is not a list");
  std::vector<std::shared_ptr<Glyph>> read;
  read.reserve(glyphs.size());
  for (std::size_t i = 0; i < glyphs.size(); ++i) read.push_back(ReadGlyph(glyphs[i], i));
  return std::make_shared<GlyphSet>(std::move(read));
}

std::shared_ptr<GlyphSet> GlyphSetLoader::Load(const std::string& resourcePath) {
  const auto text = engine::Resources::LoadJson(resourcePath);
  if (!text) {
    engine::Log::Error("Glyph set not found: " + resourcePath);
    return nullptr;
  }
  try {
    return FromJson(*text);
  } catch (const std::invalid_argument& e) {
    engine::Log::Error(std::string(e.what()) + " (" + resourcePath + ")");
    return nullptr;
  }
}

}  // namespace Orvik::GlyphRecognition
