#pragma once

#include "model/Edits.h"
#include "settings/EditorTexts.h"

#include <QDialog>
#include <QWidget>

#include <array>
#include <optional>
#include <vector>

class QGridLayout;
class QLineEdit;
class QSlider;
class QSpinBox;

namespace editor {

// The colour a user typed into a #RGB field: "#RGB" or a web colour "#RRGGBB" (each channel
// rounded to the nearest of the 16 levels), the '#' optional, blanks around it ignored.
std::optional<model::Colour> typedColour(const QString &text);

// The distinct colours a glowshow's cells hold, in the order the grid shows them (frame by
// frame, element by element), at most `limit`.
std::vector<model::Colour> glowshowColours(const model::TGlowshow &g, std::size_t limit = 24);

// Red, green and blue from 0 to 15, each a slider and a number (ColourRed, ColourRedValue, …),
// the colour as #RGB to read or type (ColourHex), and swatches to pick from (ColourSwatch1, …).
// Every change the user makes is reported at once.
class ColourEditor : public QWidget {
    Q_OBJECT
public:
    explicit ColourEditor(const TextOf &text, QWidget *parent = nullptr);

    model::Colour colour() const { return mColour; }
    // Emits nothing: only the user's changes are reported.
    void setColour(const model::Colour &colour);
    void setSwatches(const std::vector<model::Colour> &swatches);

signals:
    void colourChanged(const model::Colour &colour);

private:
    void showColour(const model::Colour &colour, const QObject *typedInto);
    void changed(const model::Colour &colour, const QObject *typedInto);

    model::Colour mColour;
    std::array<QSlider *, 3> mSliders;
    std::array<QSpinBox *, 3> mNumbers;
    QLineEdit *mHex;
    QWidget *mSwatchBox;
    QGridLayout *mSwatches;
    TextOf mText;
};

// The colour editor with OK and Cancel (ColourDialog, ColourApply, ColourCancel).
class ColourDialog : public QDialog {
    Q_OBJECT
public:
    ColourDialog(const model::Colour &start, const std::vector<model::Colour> &swatches, const TextOf &text,
                 QWidget *parent = nullptr);

    model::Colour colour() const;
    ColourEditor *editor() const { return mEditor; }

private:
    ColourEditor *mEditor;
};

} // namespace editor
