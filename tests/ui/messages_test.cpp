// The real message boxes (no test double): what they show.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "ui/messages.h"

namespace {

struct SeenBox {
    bool seen = false;
    Qt::TextFormat format = Qt::AutoText;
    QString text;
};

// Reads the box that the next call shows, then closes it.
void readNextBox(SeenBox& seen) {
    QTimer::singleShot(0, [&seen] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box || !box->isVisible()) continue;
            seen.seen = true;
            seen.format = box->textFormat();
            seen.text = box->text();
            box->reject();
            return;
        }
    });
}

}  // namespace

// Stored texts (a file name, a field) reach the boxes: markup in them is shown as
// it stands, never rendered.
TEST(MessagesBox, ShowsItsTextAsPlainText) {
    kv::Messages::setHandler(nullptr);
    const QString name = QStringLiteral("<b>conto</b><img src=\"x.png\">.pdf");
    const QString text =
        QStringLiteral("Attenzione: il file \"") + name + QStringLiteral("\" non esiste.\n\r\n\rFine.");
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        SeenBox seen;
        readNextBox(seen);
        if (kind == 0)
            kv::Messages::warning(text);
        else if (kind == 1)
            kv::Messages::plain(text);
        else
            kv::Messages::question(text);
        ASSERT_TRUE(seen.seen);
        EXPECT_EQ(seen.format, Qt::PlainText);
        EXPECT_EQ(seen.text,
                  QStringLiteral("Attenzione: il file \"") + name + QStringLiteral("\" non esiste.\n\nFine."));
    }
}
