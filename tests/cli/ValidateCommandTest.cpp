/*
 * Calls validateCommand in the test process on small hand-written .pat files and checks its exit
 * code, the lines it writes to `out` and whether it writes anything to `err`. Three exit codes are
 * told apart: clean for no findings or notes only, problems for errors or a wrong argument, and
 * unreadable for a file that cannot be read. A final run repeats one case with the JSON flag set
 * and checks the fields of its single finding.
 */
#include "cli/ValidateCommandLine.h"

#include "TestHelpers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

TEST(ValidateCommand, ExitCodeSaysCleanProblemsOrUnreadable)
{
    QTemporaryDir dir;
    // Writes the hex bytes to a file in the temporary folder and returns that file's path.
    const auto file = [&dir](const char *name, const char *hex) {
        testing_support::writeAll(dir.filePath(name), testing_support::fromHex(hex));
        return dir.filePath(name);
    };
    // One normal glowshow (Id 1), one frame of `duration` lighting `element`.
    const QString clean = file("clean.pat", "01 01 00 0C 01 00 06 01 00 00 01 02 01 F4 01 01 0F 80");
    const QString note = file("note.pat", "01 01 00 0C 01 00 06 01 00 00 01 02 00 00 01 01 0F 80");
    const QString element3 = file("element3.pat", "01 01 00 0C 01 00 06 01 00 00 01 02 01 F4 01 03 0F 80");
    const QString twice = file(
        "twice.pat", "01 01 00 00 02 00 06 01 00 00 05 02 01 F4 01 01 0F 80 00 06 01 00 00 05 02 01 F4 01 01 0F 80");
    // The file keeps red as a whole byte: 0x63 is 99.
    const QString red99 = file("red99.pat", "01 01 00 0C 01 00 06 01 00 00 01 02 01 F4 01 01 63 80");
    const QString gimp = file("gimp.pat", "01 02 00 00 00");
    // cut.pat is the start of clean.pat cut short, so it must read as unreadable, not as a file
    // with problems.
    const QString cut = file("cut.pat", "01 01 00 0C 01 00 06 01");
    // Findings name the glowshow and the frame as the window does; a clean file says so.
    const struct {
        QString file, profile;
        int exit;
        std::vector<const char *> lines; // each after the file's name
        bool errorOutput;
    } cases[] = {
        {clean, {}, editor::ValidateClean, {": no problems found"}, false},
        {note, {}, editor::ValidateClean,
         {": note: (01) Incoming call, frame 1: Frames that last 0 ms: 1.", ": no problems found"}, false},
        {element3, {}, editor::ValidateClean, {": no problems found"}, false},
        {element3, "Motorola Pico S2", editor::ValidateProblems,
         {": error: (01) Incoming call, frame 1: Element 3 is not on this model; frames or channels using it: 1."},
         false},
        {twice, {}, editor::ValidateProblems,
         {": error: (05) Power on: The Id 05 is used by an earlier glowshow as well."}, false},
        {red99, {}, editor::ValidateProblems,
         {": error: (01) Incoming call, frame 1: Element 1 has a colour channel of 99; a phone's channels hold 0 to "
          "15. Cells with such a channel: 1."},
         false},
        // A profile that is not there is a wrong argument (1), not an unreadable file (2).
        {clean, "Motorola Nothing", editor::ValidateProblems, {}, true},
        {gimp, {}, editor::ValidateUnreadable, {}, true},
        {cut, {}, editor::ValidateUnreadable, {}, true},
        {dir.filePath("missing.pat"), {}, editor::ValidateUnreadable, {}, true},
    };
    for (const auto &c : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(editor::validateCommand(c.file, c.profile, false, GLOW_DATA_DIR, out, err), c.exit)
            << c.file.toStdString() << '\n'
            << err.str();
        std::string expected;
        for (const char *line : c.lines)
            expected += c.file.toStdString() + line + '\n';
        EXPECT_EQ(out.str(), expected);
        // Only the unknown-profile case and the unreadable cases may write to the error stream.
        EXPECT_EQ(!err.str().empty(), c.errorOutput) << err.str();
    }

    std::ostringstream out, err;
    EXPECT_EQ(editor::validateCommand(twice, {}, true, GLOW_DATA_DIR, out, err), editor::ValidateProblems);
    const QJsonArray list = QJsonDocument::fromJson(QByteArray::fromStdString(out.str())).array();
    ASSERT_EQ(list.size(), 1) << out.str();
    EXPECT_EQ(list[0]["kind"].toString(), "error");
    EXPECT_EQ(list[0]["problem"].toString(), "DuplicateId");
    EXPECT_EQ(list[0]["glowshow"].toInt(), 1);
    // The text form prints the glowshow by its Id (05), while the JSON keeps the index 1 both in
    // `glowshow` and in `path`.
    EXPECT_EQ(list[0]["path"].toString(), "Glowshows[1]") << "the JSON form keeps the indexes";
}
