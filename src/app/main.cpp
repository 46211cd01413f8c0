// wumblers: maths with friendly monsters. See README.md for the options and the console.
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "src/app/app.h"
#include "src/app/options.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// Pictures come and go by megabytes. glibc would serve them, after the first is freed, from
// heaps that keep what is freed (one per thread that rasterises); kept in their own mappings
// instead, they go back to the system when let go, and the memory in use follows what is drawn.
void KeepPixelsOutOfTheHeap() {
#ifdef __GLIBC__
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
  mallopt(M_ARENA_MAX, 2);
#endif
}

std::filesystem::path ExecutablePath(const char* argv0) {
  std::error_code ec;
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) return self;
  return std::filesystem::absolute(argv0, ec);
}

}  // namespace

int main(int argc, char** argv) {
  KeepPixelsOutOfTheHeap();
  std::string error;
  auto options = wumblers::Options::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::cerr << "wumblers: " << error << "\n\n" << wumblers::Options::Usage();
    return 2;
  }
  if (options->help) {
    std::cout << wumblers::Options::Usage();
    return 0;
  }
  wumblers::App app(*options, ExecutablePath(argc > 0 ? argv[0] : "wumblers"));
  return app.Run();
}
