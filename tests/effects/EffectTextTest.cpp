/*
 * Tests the text form of effect parameters. setParameters applies a list of KEY=VALUE items to an
 * EffectParameters and returns an error text. parseEffectText reads an effect name followed by
 * such items, and effectText writes parameters back as text. The first test checks that each bad
 * item gives one exact message naming its key and the allowed range or values, and that a list
 * with any error changes nothing. The second checks that written text names only values that
 * differ from the defaults, and that it reads back to the same text.
 */
#include "effects/EffectText.h"

#include <gtest/gtest.h>

namespace {

using namespace effects;

TEST(EffectTextTest, BadValuesAreRefusedNamingTheKey)
{
    // Seed accepts the full unsigned 64-bit range, so both -1 and one past 18446744073709551615
    // are refused. An empty colour list and a nine-colour list fail as well.
    const struct {
        const char *item;
        const char *error;
    } cases[] = {
        {"speed=3", "unknown key \"speed\""},
        {"cycles=0", "cycles: \"0\" is not a whole number from 1 to 1000"},
        {"cycles=1001", "cycles: \"1001\" is not a whole number from 1 to 1000"},
        {"cycles=2x", "cycles: \"2x\" is not a whole number from 1 to 1000"},
        {"duty=", "duty: \"\" is not a whole number from 0 to 100"},
        {"width=7", "width: \"7\" is not a whole number from 1 to 6"},
        {"spread=361", "spread: \"361\" is not a whole number from -360 to 360"},
        {"density=-1", "density: \"-1\" is not a whole number from 0 to 100"},
        {"low=101", "low: \"101\" is not a whole number from 0 to 100"},
        {"seed=-1", "seed: \"-1\" is not a whole number from 0 to 18446744073709551615"},
        {"seed=18446744073709551616",
         "seed: \"18446744073709551616\" is not a whole number from 0 to 18446744073709551615"},
        {"direction=left", "direction: \"left\" is not one of forward, backward or bounce"},
        {"blend=HSV", "blend: \"HSV\" is not one of rgb, hsv or hsv-long"},
        {"ease=inout", "ease: \"inout\" is not one of linear, in, out or in-out"},
        {"colours=#F00,red", "colours: \"red\" is not a colour; give #RGB or #RRGGBB in hex digits, such as #F80"},
        {"colours=", "colours: \"\" is not a colour; give #RGB or #RRGGBB in hex digits, such as #F80"},
        {"colours=#FF000", "colours: \"#FF000\" is not a colour; give #RGB or #RRGGBB in hex digits, such as #F80"},
        {"colours=#FF00GG", "colours: \"#FF00GG\" is not a colour; give #RGB or #RRGGBB in hex digits, such as #F80"},
        {"colours=#F00,#F00,#F00,#F00,#F00,#F00,#F00,#F00,#F00", "colours: at most 8 colours"},
        {"cycles", "\"cycles\" is not KEY=VALUE"},
    };
    for (const auto &c : cases) {
        EffectParameters p;
        p.cycles = 3;
        // Each bad item comes after a valid duty=20, so applying part of the list would show up in
        // the two checks below.
        EXPECT_EQ(setParameters(p, {"duty=20", c.item}), c.error) << c.item;
        EXPECT_EQ(p.cycles, 3) << c.item;
        // 50 is the default duty, so the duty=20 given before the bad item must not have been
        // kept.
        EXPECT_EQ(p.duty, 50) << c.item << ": nothing is taken from a list with an error";
    }
}

// Leading and repeated spaces are dropped and hex digits come back upper case. A value equal to
// its default, such as duty=50 for blink, is left out, and so is a key the effect does not read,
// such as seed for rainbow.
TEST(EffectTextTest, TextRoundTripsAndNamesOnlyWhatDiffers)
{
    const struct {
        const char *text;
        const char *written;
    } cases[] = {
        {"solid", "solid"},
        {"  gradient   colours=#f00,#00F blend=hsv-long ease=in-out",
         "gradient colours=#F00,#00F blend=hsv-long ease=in-out"},
        {"chase colours=#F00,#000 width=2 direction=bounce cycles=3",
         "chase colours=#F00,#000 width=2 direction=bounce cycles=3"},
        {"blink duty=50 cycles=4", "blink cycles=4"},
        {"rainbow spread=-60 seed=9", "rainbow spread=-60"}, // rainbow reads no seed
        {"twinkle density=20 seed=18446744073709551615", "twinkle density=20 seed=18446744073709551615"},
        {"flicker low=10", "flicker low=10"},
        {"pulse ease=linear", "pulse ease=linear"},
        // Web colours are taken to the nearest of the 16 levels.
        {"solid colours=#FF0000", "solid colours=#F00"},
        {"gradient colours=#080808,#090909,#FF8811,#f7f8f9", "gradient colours=#000,#111,#F81,#FFF"},
    };
    for (const auto &c : cases) {
        const std::optional<EffectParameters> p = parseEffectText(c.text);
        ASSERT_TRUE(p) << c.text;
        // Rounding to 16 levels works in steps of 17. 0x08 is 8/17, about 0.47, so it becomes 0.
        // 0x09 is about 0.53 and becomes 1, which gives #000 and #111.
        EXPECT_EQ(effectText(*p), c.written);
        // Parsing the written text again must give the same text, so the written form is a fixed
        // point.
        EXPECT_EQ(effectText(*parseEffectText(c.written)), c.written);
    }
    std::string error;
    EXPECT_FALSE(parseEffectText("sparkle cycles=2", &error));
    EXPECT_EQ(error, "unknown effect \"sparkle\"");
    // Empty text has no effect name and is refused.
    EXPECT_FALSE(parseEffectText("", &error));
    // A bad value after a known effect gives the same message that setParameters gives.
    EXPECT_FALSE(parseEffectText("pulse cycles=x", &error));
    EXPECT_EQ(error, "cycles: \"x\" is not a whole number from 1 to 1000");
}

} // namespace
