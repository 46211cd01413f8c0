#include "src/app/options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "src/text/text_catalogue.h"

namespace wumblers {

namespace {

bool ParseDouble(const std::string& s, double& out) {
  char* end = nullptr;
  // strtod stops at the first character it cannot use, so "1.5s" leaves end before the s and is
  // refused. NaN fails the comparison with 0.
  out = std::strtod(s.c_str(), &end);
  // Finite: an endless wait would keep a headless run spinning for ever.
  return !s.empty() && end == s.c_str() + s.size() && out >= 0.0 && std::isfinite(out);
}

// For "1920x1080" the x is at 4: the width must end exactly there and the height at the end of the
// text, so "1920x" and "1920x1080px" are refused. Each side must lie in 16 to 8192. A refused size
// may already have changed w and h; Parse drops its Options in that case.
bool ParseSize(const std::string& s, int& w, int& h) {
  auto x = s.find('x');
  if (x == std::string::npos) return false;
  auto first = std::from_chars(s.data(), s.data() + x, w);
  auto second = std::from_chars(s.data() + x + 1, s.data() + s.size(), h);
  return first.ec == std::errc() && first.ptr == s.data() + x && second.ec == std::errc() &&
         second.ptr == s.data() + s.size() && w >= 16 && h >= 16 && w <= 8192 && h <= 8192;
}

}  // namespace

std::optional<Options> Options::Parse(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--control") {
      o.control = true;
    } else if (a == "--timing") {
      o.timing = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--forget-digits") {
      o.forgetDigits = true;
    } else if (a == "--no-network") {
      o.noNetwork = true;
    } else if (a == "--check-url") {
      if (!value(o.checkUrl)) return std::nullopt;
    } else if (a == "--check-marker") {
      if (!value(o.checkMarker)) return std::nullopt;
    } else if (a == "--classroom") {
      if (!value(o.classroom)) return std::nullopt;
      if (o.classroom.rfind("http://", 0) != 0 && o.classroom.rfind("https://", 0) != 0) {
        error = "--classroom needs an http:// or https:// address, not " + o.classroom;
        return std::nullopt;
      }
    } else if (a == "--class-code") {
      if (!value(o.classCode)) return std::nullopt;
    } else if (a == "--child-name") {
      if (!value(o.childName)) return std::nullopt;
    } else if (a == "--scene") {
      if (!value(o.scene)) return std::nullopt;
    } else if (a == "--record-glyphs") {
      if (!value(o.recordGlyphs)) return std::nullopt;
    } else if (a == "--language") {
      if (!value(v)) return std::nullopt;
      if (!TextCatalogue::Find(v)) {
        error = "--language needs one of";
        for (const Language& l : TextCatalogue::Languages()) error += std::string(" ") + l.code;
        error += ", not " + v;
        return std::nullopt;
      }
      o.language = v;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return std::nullopt;
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return std::nullopt;
    } else if (a == "--seed") {
      if (!value(v)) return std::nullopt;
      std::uint64_t seed = 0;
      auto r = std::from_chars(v.data(), v.data() + v.size(), seed);
      if (r.ec != std::errc() || r.ptr != v.data() + v.size()) {
        error = "--seed needs a whole number, not " + v;
        return std::nullopt;
      }
      o.seed = seed;
    } else if (a == "--after") {
      if (!value(v)) return std::nullopt;
      if (!ParseDouble(v, o.after)) {
        error = "--after needs seconds (0 or more), not " + v;
        return std::nullopt;
      }
    } else if (a == "--frames") {
      if (!value(v)) return std::nullopt;
      auto r = std::from_chars(v.data(), v.data() + v.size(), o.frames);
      if (r.ec != std::errc() || r.ptr != v.data() + v.size() || o.frames < 1) {
        error = "--frames needs a whole number of frames (1 or more), not " + v;
        return std::nullopt;
      }
    } else if (a == "--size") {
      if (!value(v)) return std::nullopt;
      if (!ParseSize(v, o.width, o.height)) {
        error = "--size needs WIDTHxHEIGHT in pixels, not " + v;
        return std::nullopt;
      }
    } else if (a == "--inches") {
      if (!value(v)) return std::nullopt;
      if (!ParseDouble(v, o.inches) || o.inches < 2.0 || o.inches > 100.0) {
        error = "--inches needs the screen's diagonal in inches (2 to 100), not " + v;
        return std::nullopt;
      }
    } else if (a == "--days-ahead") {
      if (!value(v)) return std::nullopt;
      auto r = std::from_chars(v.data(), v.data() + v.size(), o.daysAhead);
      if (r.ec != std::errc() || r.ptr != v.data() + v.size() || o.daysAhead < 0 || o.daysAhead > 3650) {
        error = "--days-ahead needs a whole number of days (0 to 3650), not " + v;
        return std::nullopt;
      }
    } else {
      error = "unknown option " + a;
      return std::nullopt;
    }
  }
  if (o.classroom.empty() != o.classCode.empty()) {
    error = "--classroom and --class-code go together";
    return std::nullopt;
  }
  return o;
}

// The text repeats by hand the defaults of the Options fields, such as 1280 x 800, and the
// language codes, so a change to those has to be made here too.
std::string Options::Usage() {
  return R"(Usage: wumblers [options]

Wumblers, maths with friendly monsters for children of four to eight.

Options:
  --fullscreen         fill the screen (default: a 1280 x 800 window)
  --size WxH           window (or off-screen) size in pixels, e.g. 1920x1080
  --inches N           the screen's diagonal in inches, for the size of buttons
                       (default 10: a window counts as a 10-inch tablet; 6 for a phone)
  --days-ahead N        play as if N days had passed (answers are kept with that date):
                       to try out when missed facts come back to practise
  --headless           no window and no sound: draw off-screen on a fixed 1/60 s clock
  --scene NAME         start in the scene NAME instead of the logo (e.g. Menu)
  --data-dir DIR       keep the saved avatar in DIR (default: the user's data folder)
  --language CODE      speak and show CODE (en it cs fi ru ca) for this run; the kept
                       choice (the grown-ups' page, else the environment's) is left alone
  --seed N             seed the random draws (the same seed plays the same questions)
  --screenshot FILE    save a PNG of the screen after --after seconds, then quit
  --after SECONDS      when to take the screenshot (default 0: the first frame)
  --frames N           quit after N frames (1: right after the first picture)
  --no-network         never run the menu's online check (no request leaves the app)
  --check-url URL      the page the online check fetches (default http://www.google.com/)
  --check-marker TEXT  what its first 80 characters must hold (default schema.org/WebPage)
  --classroom URL      join a teacher's class on the classroom server at URL, with
  --class-code CODE    the class's code; answers are sent there from now on
  --child-name NAME    the name the class sees for the child playing (default: the
                       child's own, else "Child" and four letters)
  --record-glyphs FILE for developers: open the glyph recorder, which appends each digit
                       written on its pad to the glyph-set file FILE
  --forget-digits      for developers: forget the digits the drawing pad has learned of
                       the child's writing, as the grown-ups' "Start over" does
  --control            read automation commands on standard input, answer JSON lines
  --timing             print start-up timings, and frame times and CPU use at the end
  --help               show this help
)";
}

}  // namespace wumblers
