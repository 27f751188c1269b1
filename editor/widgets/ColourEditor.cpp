/*
 * Holds a 12-bit colour and keeps three views of it in step: a slider and a spin box per channel,
 * a hex field, and optional swatches. Every input builds a candidate colour and hands it to
 * changed, which refreshes the other views with their signals blocked. changed emits colourChanged
 * only when the candidate differs from mColour. ColourDialog wraps the editor with OK and Cancel.
 * The free functions parse typed text and gather a glowshow's colours to offer as swatches.
 */
#include "editor/widgets/ColourEditor.h"

#include "model/Clip.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace editor {

namespace {

constexpr int SwatchColumns = 8;

// Index 0 is red and 1 is green; any other index gives blue. The result is a reference, so the
// caller writes the channel in place.
std::uint8_t &channel(model::Colour &colour, std::size_t i)
{
    return i == 0 ? colour.Red : i == 1 ? colour.Green : colour.Blue;
}

QIcon swatchIcon(const model::Colour &colour, QSize size)
{
    QPixmap swatch(size);
    // Scaled by 17 from 0..15 to 0..255. The outline is drawn one pixel inside, so its right and
    // bottom edges stay within the pixmap.
    swatch.fill(QColor(colour.Red * 17, colour.Green * 17, colour.Blue * 17));
    QPainter(&swatch).drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    return swatch;
}

} // namespace

std::optional<model::Colour> typedColour(const QString &text)
{
    QString typed = text.trimmed();
    // "f80" and " #f80 " both reach the parser as "#f80".
    if (!typed.startsWith(QLatin1Char('#')))
        typed.prepend(QLatin1Char('#'));
    return model::parseColourText(typed.toStdString());
}

std::vector<model::Colour> glowshowColours(const model::TGlowshow &g, std::size_t limit)
{
    std::vector<model::Colour> colours;
    const int columns = model::columnCount(g);
    // Scans frame by frame, and elements 1 to 6 within each, skipping cells for which cellColour
    // reports no colour. Both loops stop once `limit` colours are held.
    for (int column = 0; column < columns && colours.size() < limit; ++column)
        for (std::uint8_t element = 1; element <= 6 && colours.size() < limit; ++element) {
            model::Colour c;
            // A linear search suffices because the list never grows beyond `limit`.
            if (model::cellColour(g, column, element, c) &&
                std::find(colours.begin(), colours.end(), c) == colours.end())
                colours.push_back(c);
        }
    return colours;
}

ColourEditor::ColourEditor(const TextOf &text, QWidget *parent) : QWidget(parent), mText(text)
{
    setObjectName(QStringLiteral("ColourEditor"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *channels = new QGridLayout;
    const struct {
        const char *label, *name, *help;
    } rows[] = {{"R", "ColourRed", "AccessRedHelp"},
                {"G", "ColourGreen", "AccessGreenHelp"},
                {"B", "ColourBlue", "AccessBlueHelp"}};
    for (std::size_t i = 0; i < 3; ++i) {
        auto *slider = new QSlider(Qt::Horizontal);
        auto *number = new QSpinBox;
        slider->setObjectName(QString::fromLatin1(rows[i].name));
        number->setObjectName(QString::fromLatin1(rows[i].name) + QStringLiteral("Value"));
        for (QWidget *w : {static_cast<QWidget *>(slider), static_cast<QWidget *>(number)})
            w->setAccessibleName(mText(rows[i].help));
        // The 0..15 range matches a channel's levels; Page Up and Page Down move the slider by 4.
        slider->setRange(0, 15);
        slider->setPageStep(4);
        slider->setMinimumWidth(160);
        slider->setFocusPolicy(Qt::StrongFocus);
        number->setRange(0, 15);
        auto *label = new QLabel(QString::fromLatin1(rows[i].label));
        label->setBuddy(slider);
        channels->addWidget(label, int(i), 0);
        channels->addWidget(slider, int(i), 1);
        channels->addWidget(number, int(i), 2);
        mSliders[i] = slider;
        mNumbers[i] = number;
        // Each control replaces its one channel in a copy of mColour and passes itself as the
        // source, so showColour leaves the control being moved alone.
        connect(slider, &QSlider::valueChanged, this, [this, i, slider](int value) {
            model::Colour c = mColour;
            channel(c, i) = std::uint8_t(value);
            changed(c, slider);
        });
        connect(number, &QSpinBox::valueChanged, this, [this, i, number](int value) {
            model::Colour c = mColour;
            channel(c, i) = std::uint8_t(value);
            changed(c, number);
        });
    }
    mHex = new QLineEdit;
    mHex->setObjectName(QStringLiteral("ColourHex"));
    mHex->setMaxLength(9);
    mHex->setAccessibleName(mText("ColourTextCaption"));
    auto *hexLabel = new QLabel(mText("ColourTextCaption"));
    hexLabel->setBuddy(mHex);
    channels->addWidget(hexLabel, 3, 0, 1, 2, Qt::AlignRight);
    channels->addWidget(mHex, 3, 2);
    // A colour is taken as soon as it reads as one; on leaving, the field shows the colour held.
    connect(mHex, &QLineEdit::textEdited, this, [this](const QString &typed) {
        // Text that does not yet read as a colour, such as a half-typed "#f", is ignored rather
        // than reset.
        if (const std::optional<model::Colour> c = typedColour(typed))
            changed(*c, mHex);
    });
    // On leaving, the field is rewritten from mColour, so half-typed or differently written text
    // gives way to the held colour's text.
    connect(mHex, &QLineEdit::editingFinished, this, [this] { showColour(mColour, nullptr); });
    layout->addLayout(channels);

    mSwatchBox = new QWidget;
    auto *swatchLayout = new QVBoxLayout(mSwatchBox);
    swatchLayout->setContentsMargins(0, 0, 0, 0);
    swatchLayout->addWidget(new QLabel(mText("ColourSwatches")));
    mSwatches = new QGridLayout;
    mSwatches->setSpacing(2);
    swatchLayout->addLayout(mSwatches);
    layout->addWidget(mSwatchBox);
    // The swatch area stays hidden until setSwatches gives it at least one colour.
    mSwatchBox->hide();
    showColour(mColour, nullptr);
}

void ColourEditor::setColour(const model::Colour &colour)
{
    mColour = colour;
    showColour(colour, nullptr);
}

void ColourEditor::setSwatches(const std::vector<model::Colour> &swatches)
{
    // Old swatch buttons are deleted along with their layout items, so repeated calls do not pile
    // them up.
    while (QLayoutItem *item = mSwatches->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (std::size_t i = 0; i < swatches.size(); ++i) {
        const model::Colour c = swatches[i];
        auto *swatch = new QToolButton;
        const QString name = QString::fromStdString(model::colourText(c));
        swatch->setObjectName(QStringLiteral("ColourSwatch%1").arg(i + 1));
        swatch->setIcon(swatchIcon(c, QSize(18, 18)));
        swatch->setIconSize(QSize(18, 18));
        swatch->setToolTip(name);
        swatch->setAccessibleName(name);
        // A swatch passes no source, so every control shows the picked colour.
        connect(swatch, &QToolButton::clicked, this, [this, c] { changed(c, nullptr); });
        // Eight to a row, so swatch index 9 lands in row 1, column 1. Object names count from 1.
        mSwatches->addWidget(swatch, int(i) / SwatchColumns, int(i) % SwatchColumns);
    }
    mSwatchBox->setVisible(!swatches.empty());
}

// Shows the colour everywhere but in the control it is being typed into.
void ColourEditor::showColour(const model::Colour &colour, const QObject *typedInto)
{
    // Copied because channel needs a modifiable colour.
    model::Colour c = colour;
    for (std::size_t i = 0; i < 3; ++i) {
        for (QWidget *w : {static_cast<QWidget *>(mSliders[i]), static_cast<QWidget *>(mNumbers[i])}) {
            if (w == typedInto)
                continue;
            // Blocked so that setting a slider does not fire its valueChanged and call changed
            // again, bouncing between the slider and the number.
            const QSignalBlocker block(w);
            if (auto *slider = qobject_cast<QSlider *>(w))
                slider->setValue(channel(c, i));
            else
                static_cast<QSpinBox *>(w)->setValue(channel(c, i));
        }
    }
    if (typedInto != mHex)
        mHex->setText(QString::fromStdString(model::colourText(colour)));
}

void ColourEditor::changed(const model::Colour &colour, const QObject *typedInto)
{
    // The views are refreshed even when the colour is unchanged, so the other controls match what
    // was typed. Only a real difference updates mColour and emits.
    showColour(colour, typedInto);
    if (colour == mColour)
        return;
    mColour = colour;
    emit colourChanged(mColour);
}

ColourDialog::ColourDialog(const model::Colour &start, const std::vector<model::Colour> &swatches, const TextOf &text,
                           QWidget *parent)
    : QDialog(parent), mEditor(new ColourEditor(text))
{
    setObjectName(QStringLiteral("ColourDialog"));
    setWindowTitle(text("ColourEditorTitle"));
    mEditor->setColour(start);
    mEditor->setSwatches(swatches);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ColourApply"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("ColourCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    // Adding the editor to the layout makes the dialog its parent; it had none when it was
    // constructed.
    layout->addWidget(mEditor);
    layout->addWidget(buttons);
    // The dialog takes exactly the size its contents need and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

model::Colour ColourDialog::colour() const
{
    return mEditor->colour();
}

} // namespace editor
