#pragma once

#include "settings/EditorTexts.h"
#include "editor/widgets/PageWidgets.h"

#include <QWidget>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QListWidget;
class QRadioButton;

namespace profiles {
struct TProfile;
}

namespace editor {

class EditorDocument;

// The glowshow list with its arrows, and the "Glowshow options" page of the glowshow it
// selects: identifier, kind, frame count and repeat. The page is itself; the list is a panel
// placed beside the pages (addListTo).
class GlowshowPage : public QWidget {
    Q_OBJECT
public:
    GlowshowPage(EditorDocument &document, const profiles::TProfile &profile, TextOf text, CommandOf command);

    // Places the list with its arrows in a row beside the pages.
    void addListTo(QBoxLayout &row) const;

    // New lines for the list and the identifiers, in the chosen language. `keepLines` keeps
    // the lines there are and changes only their texts.
    void setLines(const QStringList &glowshows, const QStringList &ids, bool keepLines = false);
    // Selects a line from code: the user-choice signal does not fire.
    void selectLine(int line);
    int selectedLine() const;
    // The selected glowshow's values; its frame count alone after its columns changed.
    void showProperties();
    void showFrameCount();
    // Nothing selected: nothing can be edited through stale controls.
    void showNoGlowshow();

    // The commands of the arrows and of the copy and delete buttons.
    void AGlowMoveUp();
    void AGlowMoveDown();
    void AGlowCopy();
    void ADelGlow();

    // The lines of the list, and the text of one (a glowshow's label in the chosen language).
    int lineCount() const;
    QString glowshowLabel(int line) const;
    void showTexts(const settings::LanguageTexts &texts);

signals:
    // The user selected the line of this glowshow.
    void glowshowChosen(int glowshow);

private:

    QListWidget *ListBox1;
    QPushButton *Button11, *Button12;
    QLabel *Label7, *Label13;
    QComboBox *ComboBox4;
    QGroupBox *GroupBox7, *GroupBox8, *GroupBox5;
    QRadioButton *RadioButton1, *RadioButton2;
    QSpinBox *SpinEdit5, *SpinEdit1;
    QCheckBox *CheckBox1;
    QPushButton *Button5, *Button10, *Button8;

    void createList();
    void connectHandlers();
    void ComboBox4Change();
    void kindChosen(std::uint8_t kind);
    void SpinEdit5Change();
    void CheckBox1Click();
    void SpinEdit1Change();

    EditorDocument &mDocument;
    const profiles::TProfile &mProfile;
    TextOf mText;
    CommandOf mCommand;
    QWidget *mListPanel;
};

} // namespace editor
