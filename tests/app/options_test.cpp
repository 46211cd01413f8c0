// The command line of the executable.
#include "src/app/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using wumblers::Options;

// Gives Options::Parse lists of arguments, without a program name, and checks the fields, the
// defaults and the refusals. A good line yields a result that tests true; a bad one yields none
// and puts a message in the error string. The first test passes every option it checks in a single
// call, so a flag that swallowed the next word would upset its neighbours.
TEST(OptionsTest, ParsesEveryOption) {
  std::string error;
  auto o = Options::Parse({"--headless", "--fullscreen",
                           "--control",  "--scene",
                           "Menu",       "--data-dir",
                           "/tmp/d",     "--seed",
                           "42",         "--screenshot",
                           "a.png",      "--after",
                           "1.5",        "--size",
                           "640x400",    "--frames",
                           "3",          "--record-glyphs",
                           "g.json",     "--forget-digits",
                           "--language", "fi"},
                          error);
  // Must stop the test on failure, because the lines below dereference the result.
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->headless);
  EXPECT_TRUE(o->fullscreen);
  EXPECT_TRUE(o->control);
  EXPECT_EQ(o->scene, "Menu");
  EXPECT_EQ(o->dataDir, "/tmp/d");
  EXPECT_EQ(o->seed, 42u);
  EXPECT_EQ(o->screenshot, "a.png");
  EXPECT_DOUBLE_EQ(o->after, 1.5);
  EXPECT_EQ(o->width, 640);
  EXPECT_EQ(o->height, 400);
  EXPECT_EQ(o->frames, 3);
  EXPECT_EQ(o->recordGlyphs, "g.json");
  EXPECT_TRUE(o->forgetDigits);
  EXPECT_EQ(o->language, "fi");
}

TEST(OptionsTest, DefaultsAreAWindowOnTheLogo) {
  std::string error;
  auto o = Options::Parse({}, error);
  ASSERT_TRUE(o);
  EXPECT_FALSE(o->headless);
  EXPECT_TRUE(o->scene.empty());
  EXPECT_EQ(o->width, 1280);
  EXPECT_EQ(o->height, 800);
  // Tested for presence, not value: an unset seed is distinct from a seed of 0.
  EXPECT_FALSE(o->seed);
  EXPECT_TRUE(o->recordGlyphs.empty());  // no recorder in a child's app
  EXPECT_FALSE(o->language);             // the kept choice, or the environment's
}

TEST(OptionsTest, RejectsBadArguments) {
  // The rows cover a missing value, a word for a number, negative, infinite and zero values, sizes
  // of one or three parts, and language codes that are unknown or in capitals.
  const std::vector<std::vector<std::string>> bad = {
      {"--bogus"},        {"--scene"},          {"--seed", "x"},
      {"--seed", "-1"},   {"--after", "-2"},    {"--after", "soon"},
      {"--size", "640"},  {"--size", "0x0"},    {"--size", "640x400x2"},
      {"--after", "inf"}, {"--frames", "0"},    {"--frames", "x"},
      {"--language"},     {"--language", "de"}, {"--language", "CS"},
  };
  for (const auto& args : bad) {
    // A new string for each row, so an earlier message cannot satisfy the check.
    std::string error;
    EXPECT_FALSE(Options::Parse(args, error)) << args[0];
    EXPECT_FALSE(error.empty()) << args[0];
  }
}

}  // namespace
