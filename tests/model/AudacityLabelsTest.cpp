/*
 * Tests Audacity label text. Reading keeps each label's start in whole milliseconds together with
 * its text, sorted by time. A malformed line raises LabelsError naming the file and line number.
 * Writing gives point labels with six decimals that read back to the same times.
 */
#include "model/AudacityLabels.h"

#include <gtest/gtest.h>

namespace {

using namespace model;

TEST(AudacityLabels, ReadingGivesOneMarkAtEachLabelsStartInTimeOrder)
{
    // Times round to the nearest millisecond: 0.0004 s gives 0, while 0.0005 s gives 1. A region
    // keeps only its start (2 to 3 s gives 2000), and a line starting with a backslash is skipped.
    // A leading byte-order mark and blank lines are ignored, and tabs after the second one stay in
    // the text. Equal times keep their order in the file, and 2147483.647 s is the largest time,
    // 2147483647 ms.
    struct Case {
        const char *text;
        std::vector<std::int32_t> times;
        std::vector<std::string> labels;
    } cases[] = {
        {"", {}, {}},
        {"1.500000\t1.500000\tBeat\n", {1500}, {"Beat"}},
        {"1,500000\t1,500000\tkomma\r\n", {1500}, {"komma"}},
        {"0.0004\t0.0004\t\n0.0005\t0.0005\tup\n", {0, 1}, {"", "up"}},
        {"2\t3\tregion\n", {2000}, {"region"}},
        {"1.000000\t1.000000\n", {1000}, {""}},
        {"5.0\t5.0\tb\n\\\t100.0\t2000.0\n1.0\t1.0\ta\n", {1000, 5000}, {"a", "b"}},
        {"\xEF\xBB\xBF" "0.25\t0.25\tx\ty\n\n   \n", {250}, {"x\ty"}},
        {" 0.1 \t 0.2 \tspaced\n", {100}, {"spaced"}},
        {".5\t.5\tno whole\n1.\t1.\tno fraction\n", {500, 1000}, {"no whole", "no fraction"}},
        {"2147483.647\t2147483.647\tlast\n", {2147483647}, {"last"}},
        {"3.0\t3.0\tsecond\n3.0\t3.0\tthird\n1.0\t1.0\tfirst\n", {1000, 3000, 3000}, {"first", "second", "third"}},
    };
    for (const Case &c : cases) {
        const MarkTrack t = readAudacityLabels(c.text, "labels.txt", "Labels");
        EXPECT_EQ(t.Name, "Labels");
        EXPECT_EQ(t.TimesMs, c.times) << c.text;
        EXPECT_EQ(t.Labels, c.labels) << c.text;
    }
}

TEST(AudacityLabels, ABadLineIsNamedWithItsNumber)
{
    struct Case {
        const char *text;
        const char *error;
    } cases[] = {
        {"1.0\t1.0\tok\n\n\\\t1\t2\nx\t1.0\tbad\n",
         "labels.txt: line 4: the start time \"x\" is not a time in seconds"},
        {"1.0 1.0 spaces\n", "labels.txt: line 1: no tab after the start time: a label is start<TAB>end<TAB>text"},
        {"1.0\t\tempty end\n", "labels.txt: line 1: the end time \"\" is not a time in seconds"},
        {"2.0\t1.0\tbackwards\n", "labels.txt: line 1: the label ends before it starts"},
        {"-1.0\t1.0\tnegative\n", "labels.txt: line 1: the start time \"-1.0\" is not a time in seconds"},
        {"1e3\t1e3\n", "labels.txt: line 1: the start time \"1e3\" is not a time in seconds"},
        {"1.2.3\t1\n", "labels.txt: line 1: the start time \"1.2.3\" is not a time in seconds"},
        {"2147483.648\t2147483.648\n", "labels.txt: line 1: the start time \"2147483.648\" is not a time in seconds"},
        {"0\t99999999999999999999\n",
         "labels.txt: line 1: the end time \"99999999999999999999\" is not a time in seconds"},
    };
    for (const Case &c : cases) {
        try {
            readAudacityLabels(c.text, "labels.txt", "Labels");
            ADD_FAILURE() << "read: " << c.text;
        } catch (const LabelsError &e) {
            EXPECT_STREQ(e.what(), c.error);
        }
    }
}

TEST(AudacityLabels, WritingGivesPointLabelsWithSixDecimals)
{
    // Each time is written as both start and end with six decimals. Every tab, carriage return or
    // newline in a label becomes one space, so "\r\n" turns into two spaces. A time with no label
    // writes empty text.
    struct Case {
        MarkTrack track;
        const char *text;
    } cases[] = {
        {{}, ""},
        {{"Beats", {0, 450, 61001}, {"", "a", "b"}, {}}, "0.000000\t0.000000\t\n0.450000\t0.450000\ta\n61.001000\t61.001000\tb\n"},
        {{"Beats", {7}, {"tab\there\r\nand"}, {}}, "0.007000\t0.007000\ttab here  and\n"},
        {{"Beats", {2147483647}, {}, {}}, "2147483.647000\t2147483.647000\t\n"},
    };
    for (const Case &c : cases) {
        const std::string text = writeAudacityLabels(c.track);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(readAudacityLabels(text, "x.txt", "Beats").TimesMs, c.track.TimesMs);
    }
}

} // namespace
