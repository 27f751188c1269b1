/*
 * Converts between language-file texts and Qt captions, strips shortcut marks for step names,
 * sizes windows to their current captions, and keeps combo boxes ordered and searchable without
 * regard to case.
 */
#include "editor/widgets/ControlText.h"

#include "settings/LanguageFile.h"

#include <QAbstractButton>
#include <QAction>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QWidget>

namespace editor {

QString stepName(const QAction *action)
{
    QString name = action->text();
    // "&&" is parked as \x01 so that removing single marks keeps escaped ones: "Save && &Close"
    // becomes "Save & Close".
    name.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    name.remove(QLatin1Char('&'));
    name.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return name;
}

QString captionText(const std::string &utf8)
{
    return QString::fromStdString(utf8);
}

std::string captionSource(const QString &caption)
{
    return caption.toStdString();
}

namespace {

// The least size for the captions shown now, never below `designed`.
QSize captionsSize(QWidget *window, QSize designed)
{
    // Unpolished widgets do not know their style's margins yet, and the layouts of pages not
    // shown yet still hold the sizes of the captions before.
    window->ensurePolished();
    for (QWidget *w : window->findChildren<QWidget *>())
        w->updateGeometry();
    for (QLayout *l : window->findChildren<QLayout *>())
        l->invalidate();
    // Each dimension takes the larger value: a hint of 450x280 against a designed 400x300 gives
    // 450x300.
    return window->minimumSizeHint().expandedTo(designed);
}

} // namespace

void fitFixedSize(QWidget *window, QSize designed)
{
    window->setFixedSize(captionsSize(window, designed));
}

void fitMinimumSize(QWidget *window, QSize designed)
{
    window->setMinimumSize(captionsSize(window, designed));
}

void addSorted(QComboBox *box, const QString &text)
{
    int at = box->count();
    for (int i = 0; i < box->count(); ++i)
        if (box->itemText(i).compare(text, Qt::CaseInsensitive) > 0) {
            at = i;
            break;
        }
    box->insertItem(at, text);
}

int findIgnoringCase(const QComboBox *box, const QString &text)
{
    for (int i = 0; i < box->count(); ++i)
        if (box->itemText(i).compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void showCaptions(const settings::LanguageTexts &texts, std::initializer_list<std::pair<QWidget *, int>> captions)
{
    for (const auto &[control, n] : captions) {
        const QString caption = captionText(texts.s(n));
        // Controls that are neither a group box, a label nor a button are left unchanged.
        if (auto *box = qobject_cast<QGroupBox *>(control))
            box->setTitle(caption);
        else if (auto *label = qobject_cast<QLabel *>(control))
            label->setText(caption);
        else if (auto *button = qobject_cast<QAbstractButton *>(control))
            button->setText(caption);
    }
}

} // namespace editor
