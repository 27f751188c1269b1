/*
 * Builds a fixed-size dialog that asks which kind of glowshow to make. Normal, Clublight and
 * Cancel each end it with their own result code, and a close from the title bar or Escape also
 * ends it with the Cancel code through reject(). Sizing is deferred: setVisible fits the dialog to
 * its designed size the first time it is shown, and fitToCaptions makes it refit, at once if
 * visible or else on the next show.
 */
#include "editor/dialogs/Unit2.h"

#include "editor/widgets/ControlText.h"

#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace editor {

TSForm::TSForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SForm"));
    setWindowTitle(QString());
    // Only the system menu and close button are shown, and the size is fixed.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    Label1 = new QLabel(QStringLiteral("Select glowshow type"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    Label1->setAlignment(Qt::AlignCenter);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(16);
    font.setBold(true);
    Label1->setFont(font);

    // Each button ends the dialog through done() with its own code, so exec() returns 6, 7 or 2
    // rather than Accepted or Rejected.
    auto makeButton = [this](const char *name, const char *text, int result) {
        auto *b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setMinimumSize(100, 28);
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        connect(b, &QPushButton::clicked, this, [this, result] { done(result); });
        return b;
    };
    Button1 = makeButton("Button1", "Normal", ResultNormal);
    Button2 = makeButton("Button2", "Clublight", ResultClublight);
    Button3 = makeButton("Button3", "Cancel", ResultCancel);
    // Enter picks Normal.
    Button1->setDefault(true);
    auto makeHint = [this](const char *name, const char *text, QPushButton *buddy) {
        auto *l = new QLabel(QString::fromUtf8(text), this);
        l->setObjectName(QString::fromLatin1(name));
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(true);
        l->setMinimumWidth(200);
        l->setBuddy(buddy);
        return l;
    };
    NormalHint = makeHint("NormalHint", "Frames of colours that play one after another.", Button1);
    ClublightHint = makeHint("ClublightHint", "Colours that answer the sound of a ringtone or song.", Button2);

    // Normal above Clublight on the left, each with what it is beside it; Cancel on the right
    // level between them.
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(16, 8, 16, 12);
    grid->setVerticalSpacing(16);
    grid->setHorizontalSpacing(12);
    grid->addWidget(Label1, 0, 0, 1, 3);
    grid->addWidget(Button1, 1, 0);
    grid->addWidget(NormalHint, 1, 1);
    grid->addWidget(Button2, 2, 0);
    grid->addWidget(ClublightHint, 2, 1);
    // Cancel spans rows 1 and 2 of the third column, centred, so it sits level between the two
    // kind buttons.
    grid->addWidget(Button3, 1, 2, 2, 1, Qt::AlignVCenter);
    // Only the hint column stretches, so extra width goes to the wrapped lines while the
    // fixed-size buttons stay put.
    grid->setColumnStretch(1, 1);
}

void TSForm::fitToCaptions()
{
    // The flag is cleared first, so a hidden dialog refits on its next show instead of now.
    mFitted = false;
    if (isVisible())
        fit();
}

// The designed size, larger for a language whose captions need it. Measured when first shown:
// laying out its bold caption font costs the start-up more than the rest of the dialog.
void TSForm::fit()
{
    fitFixedSize(this, QSize(DesignedWidth, DesignedHeight));
    mFitted = true;
}

void TSForm::setVisible(bool visible)
{
    // Fitting before the window appears means it is first drawn at its final size; later shows
    // skip this until fitToCaptions clears the flag.
    if (visible && !mFitted)
        fit();
    QDialog::setVisible(visible);
}

void TSForm::reject()
{
    // Returns code 2 as the Cancel button does, where QDialog::reject would return Rejected (0).
    done(ResultCancel);
}

} // namespace editor
