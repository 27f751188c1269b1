#pragma once

#include "model/Edits.h"
#include "settings/EditorTexts.h"

#include <QToolButton>

#include <vector>

namespace editor {

// A button that shows a 12-bit colour and, when pressed, opens the colour editor on it. Every
// change in the editor shows at once; Cancel brings the colour back.
class ColourButton : public QToolButton {
    Q_OBJECT
public:
    explicit ColourButton(TextOf text, QWidget *parent = nullptr);

    model::Colour colour() const { return mColour; }
    // Emits nothing: only the user's changes are reported.
    void setColour(const model::Colour &colour);
    // The colours the editor offers to pick from.
    void setSwatches(std::vector<model::Colour> swatches) { mSwatches = std::move(swatches); }

signals:
    void colourChanged(const model::Colour &colour);

private:
    void showColour();
    void editColour();
    void take(const model::Colour &colour);

    model::Colour mColour;
    std::vector<model::Colour> mSwatches;
    TextOf mText;
};

} // namespace editor
