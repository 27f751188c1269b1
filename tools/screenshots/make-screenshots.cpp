// Opens a programme file in the real main window, offscreen, and saves a picture of each page;
// the editing page with a range selected and the Edit menu open over it.
// Usage: make-screenshots PROGRAM_DIR FILE.pat OUTPUT_DIR

#include "editor/document/EditorDocument.h"
#include "editor/grids/EditGridView.h"
#include "editor/window/Startup.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTabWidget>
#include <cstdio>

namespace {

template <class T> T *named(QWidget *window, const char *name)
{
    T *found = window->findChild<T *>(QString::fromLatin1(name));
    if (!found) {
        std::fprintf(stderr, "the window has no %s\n", name);
        std::exit(1);
    }
    return found;
}

void save(const QPixmap &picture, const QDir &out, const char *name)
{
    const QString path = out.filePath(QString::fromLatin1(name) + QStringLiteral(".png"));
    if (!picture.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
    std::printf("%s\n", qPrintable(path));
}

// A popup menu is a window of its own, so it is painted onto the window's picture where it
// stands on the screen.
QPixmap withMenuOpen(QWidget *window, QMenu *menu, QPoint at)
{
    menu->popup(at);
    QCoreApplication::processEvents();
    QPixmap picture = window->grab();
    QPainter painter(&picture);
    painter.drawPixmap(window->mapFromGlobal(menu->pos()), menu->grab());
    painter.end();
    menu->hide();
    return picture;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: make-screenshots PROGRAM_DIR FILE.pat OUTPUT_DIR\n");
        return 2;
    }
    editor::EditorEnvironment environment;
    environment.programDir = QDir(args[1]).absolutePath() + QLatin1Char('/');
    environment.arguments = {args[2]};
    editor::EditorForms forms = editor::createForms(std::move(environment));
    editor::TMForm *window = forms.MForm.get();
    window->show();
    QCoreApplication::processEvents();
    if (!window->document().isLoaded()) {
        std::fprintf(stderr, "the file was not opened\n");
        return 1;
    }
    const QDir out(args[3]);
    auto *pages = named<QTabWidget>(window, "PageControl1");

    pages->setCurrentWidget(named<QWidget>(window, "Tab1"));
    QCoreApplication::processEvents();
    save(window->grab(), out, "setup");

    pages->setCurrentWidget(named<QWidget>(window, "Tab2"));
    named<QListWidget>(window, "ListBox1")->setCurrentRow(0);
    QCoreApplication::processEvents();
    auto *grid = named<editor::EditGridView>(window, "EditGrid");
    grid->setCurrentIndex(grid->model()->index(0, 1));
    grid->extendRange(QPoint(4, 3));
    QCoreApplication::processEvents();
    QMenu *edit = named<QMenu>(window, "EditMenu");
    const QRect title = window->menuBar()->actionGeometry(edit->menuAction());
    save(withMenuOpen(window, edit, window->menuBar()->mapToGlobal(title.bottomLeft())), out, "edit-glowshows");

    pages->setCurrentWidget(named<QWidget>(window, "Tab3"));
    named<QListWidget>(window, "ListBox2")->setCurrentRow(0);
    QCoreApplication::processEvents();
    save(window->grab(), out, "preview");
    return 0;
}
