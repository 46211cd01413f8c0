// Loading by resource path: a path without extension, looked up under each root in turn
// (the source assets folder, then the generated assets folder), cached. A missing
// resource is an empty result (null / empty optional), never an exception.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct AudioClip;
struct AnimatorController;

struct Sprite {
  std::string name;              // resource path
  std::string file;              // full file path (.svg or .png)
  Vector2 size;                  // natural size in pixels (from the file), 0 if unknown
  std::shared_ptr<void> native;  // backend cache
};

class Resources {
 public:
  static void AddRoot(const std::filesystem::path& root);
  static void ClearRoots();
  static const std::vector<std::filesystem::path>& roots();
  // The first existing file for the path with one of the extensions ("" = the path as is).
  static std::optional<std::filesystem::path> Resolve(const std::string& path,
                                                      const std::vector<std::string>& extensions);

  static std::optional<std::string> LoadText(const std::string& path);  // .txt .csv .tsv .json ""
  static std::shared_ptr<Sprite> LoadSprite(const std::string& path);   // .svg .png
  // .wav .ogg .opus (Ogg Vorbis or Opus); the clip's length comes from the file's headers.
  static std::shared_ptr<AudioClip> LoadAudioClip(const std::string& path);
  static std::shared_ptr<AnimatorController> LoadController(const std::string& path);  // .json
  static std::optional<std::string> LoadJson(const std::string& path);                 // .json text
  static void ClearCache();
};

}  // namespace engine
