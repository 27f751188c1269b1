/*
 * A tool button holding a colour. Pressing it opens ColourDialog, and each colour the editor
 * reports is taken and re-emitted at once, so edits show live.
 */
#include "editor/widgets/ColourButton.h"

#include "editor/widgets/ColourEditor.h"
#include "model/Clip.h"

#include <QPainter>

namespace editor {

ColourButton::ColourButton(TextOf text, QWidget *parent) : QToolButton(parent), mText(std::move(text))
{
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(this, &QToolButton::clicked, this, &ColourButton::editColour);
    showColour();
}

void ColourButton::setColour(const model::Colour &colour)
{
    mColour = colour;
    showColour();
}

void ColourButton::editColour()
{
    const model::Colour before = mColour;
    ColourDialog dialog(mColour, mSwatches, mText, this);
    connect(dialog.editor(), &ColourEditor::colourChanged, this, &ColourButton::take);
    // Any answer but OK puts back the colour from before the dialog; take emits again only if the
    // colour had changed meanwhile.
    if (dialog.exec() != QDialog::Accepted)
        take(before);
}

void ColourButton::take(const model::Colour &colour)
{
    if (colour == mColour)
        return;
    mColour = colour;
    showColour();
    emit colourChanged(mColour);
}

void ColourButton::showColour()
{
    QPixmap swatch(24, 16);
    // Channels run from 0 to 15, and multiplying by 17 spreads them over 0..255: 15 gives 255 and
    // 8 gives 136.
    swatch.fill(QColor(mColour.Red * 17, mColour.Green * 17, mColour.Blue * 17));
    QPainter(&swatch).drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    setIcon(swatch);
    setText(QString::fromStdString(model::colourText(mColour)));
}

} // namespace editor
