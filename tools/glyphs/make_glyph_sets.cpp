// Writes the binary form of glyph sets (GlyphSetLoader::ToBinary), made at build time so that
// the app reads its glyph sets without parsing their JSON:
//
//   make_glyph_sets OUT_DIR SET.json...      writes OUT_DIR/SET.glyphs for each
//
// A set that does not load is an error (exit status 1), so a broken set stops the build.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "src/glyphs/engine/glyph_set_loader.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: make_glyph_sets OUT_DIR SET.json...\n";
    return 2;
  }
  using Orvik::GlyphRecognition::GlyphSetLoader;
  const std::filesystem::path out(argv[1]);
  std::filesystem::create_directories(out);
  for (int i = 2; i < argc; ++i) {
    const std::filesystem::path json(argv[i]);
    std::ifstream in(json, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) {
      std::cerr << "make_glyph_sets: cannot read " << json << '\n';
      return 1;
    }
    try {
      const auto set = GlyphSetLoader::FromJson(text.str());
      const auto target = out / json.filename().replace_extension(GlyphSetLoader::kBinaryExtension);
      const auto temporary = std::filesystem::path(target).concat(".part");
      std::ofstream(temporary, std::ios::binary | std::ios::trunc)
          << GlyphSetLoader::ToBinary(*set, text.str());
      std::filesystem::rename(temporary, target);
    } catch (const std::exception& e) {
      std::cerr << "make_glyph_sets: " << json << ": " << e.what() << '\n';
      return 1;
    }
  }
  return 0;
}
