// Linked into every test program: the app's caches (the rasters kept on disk) go to a folder
// of the test process's own, removed when it ends, never to the user's cache folder; child
// processes (the real executable, run by the console tests) inherit it.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace {

struct TestCacheHome {
  TestCacheHome() {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "wumblers-test-cache-XXXXXX").string();
    if (mkdtemp(pattern.data())) {
      folder = pattern;
      setenv("XDG_CACHE_HOME", folder.c_str(), 1);
    } else {
      unsetenv("XDG_CACHE_HOME");
      unsetenv("HOME");  // no cache folder at all rather than the user's
    }
  }
  ~TestCacheHome() {
    std::error_code ec;
    if (!folder.empty()) std::filesystem::remove_all(folder, ec);
  }
  std::string folder;
};

const TestCacheHome testCacheHome;

}  // namespace
