#include <QApplication>
#include <QPushButton>

// Leaks on purpose in a button's signal handler: the sanitizer build must report it, or leak
// detection would be blind to every leak in widget code.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QPushButton button;
    QObject::connect(&button, &QPushButton::clicked, [] {
        auto *lost = new char[12345];
        lost[0] = 1;
        lost = nullptr;
    });
    button.click();
    return 0;
}
