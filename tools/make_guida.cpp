// Writes the user manual "Guida.pdf" from the program's own help (app/manual.h).
// The build runs it with the offscreen platform:
//   QT_QPA_PLATFORM=offscreen make_guida <program folder>/Guida.pdf
#include <QGuiApplication>
#include <QString>
#include <cstdio>

#include "app/manual.h"

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_guida <output.pdf>\n");
        return 2;
    }
    QString error;
    if (!kv::writeManual(QString::fromLocal8Bit(argv[1]), &error)) {
        std::fprintf(stderr, "make_guida: cannot write %s: %s\n", argv[1], qPrintable(error));
        return 1;
    }
    return 0;
}
