/*
 * Checks the conversion between the 256 codes of code page 437 and Unicode in both directions, for
 * single characters and for whole strings. Full loops show that nothing is lost, and a table of
 * known glyphs pins down the actual assignment, which a round trip alone would not notice.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Cp437, AllCodesSurviveTheRoundTripThroughUtf8) {
  std::string all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
  std::string utf8 = Cp437ToUtf8(all);
  EXPECT_EQ(Utf8ToCp437(utf8), all);
  EXPECT_TRUE(Utf8FitsCp437(utf8));
}

TEST(Cp437, EveryGlyphMapsBackToItsCode) {
  // Starts at 1 because code 0 is displayed as a blank, and a blank cannot lead back to both 0 and
  // 32.
  for (int i = 1; i < 256; ++i) {
    auto back = UnicodeToCp437(Cp437ToUnicode(static_cast<std::uint8_t>(i)));
    ASSERT_TRUE(back.has_value()) << i;
    EXPECT_EQ(*back, i) << i;
  }
}

TEST(Cp437, KnownGlyphs) {
  struct Case { int code; char32_t glyph; };
  const Case cases[] = {{0, U' '},       {1, U'\u263A'},   {21, U'\u00A7'}, {127, U'\u2302'},
                        {129, U'\u00FC'}, {132, U'\u00E4'}, {142, U'\u00C4'}, {148, U'\u00F6'},
                        {153, U'\u00D6'}, {154, U'\u00DC'}, {196, U'\u2500'}, {201, U'\u2554'},
                        {225, U'\u00DF'}, {255, U'\u00A0'}};
  for (const Case& c : cases) EXPECT_EQ(Cp437ToUnicode(static_cast<std::uint8_t>(c.code)), c.glyph) << c.code;
}

TEST(Cp437, GermanTextAndMissingCharacters) {
  EXPECT_EQ(Utf8ToCp437("Größe: Übel"), "Gr\x94\xE1" "e: \x9A" "bel");
  EXPECT_EQ(Cp437ToUtf8("\x84\x94\x81\xE1"), "äöüß");
  EXPECT_EQ(Utf8ToCp437("a€b"), "a?b");
  EXPECT_EQ(Utf8ToCp437("a€b", '_'), "a_b");
  EXPECT_FALSE(Utf8FitsCp437("€"));
  // Broken UTF-8 is replaced byte by byte, never read past the end.
  EXPECT_EQ(Utf8ToCp437("x\xC3"), "x?");
  // Two bytes of an unfinished three-byte character give two replacements, not one.
  EXPECT_EQ(Utf8ToCp437("\xE2\x82"), "??");
}

}  // namespace
}  // namespace platform
