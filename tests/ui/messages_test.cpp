// The real message boxes (no test double): what they show.
#include <gtest/gtest.h>

#include <QApplication>
#include <QAbstractButton>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <cerrno>
#include <sys/resource.h>

#include "common/save_file.h"
#include "ui/messages.h"

namespace {

struct SeenBox {
    bool seen = false;
    Qt::TextFormat format = Qt::AutoText;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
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
            seen.icon = box->icon();
            for (QAbstractButton* b : box->buttons()) seen.buttons << b->text();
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

// The buttons of each kind of box. A refusal offers nothing to go on with, a
// notice nothing to choose: their only button is OK.
TEST(MessagesBox, OffersTheButtonsOfItsKind) {
    kv::Messages::setHandler(nullptr);
    using Kind = kv::Messages::Kind;
    const struct {
        Kind kind;
        QMessageBox::Icon icon;
        QStringList buttons;
    } cases[] = {
        {Kind::Refusal, QMessageBox::Warning, {QStringLiteral("OK")}},
        {Kind::Notice, QMessageBox::Warning, {QStringLiteral("OK")}},
        {Kind::Warning, QMessageBox::Warning, {QStringLiteral("OK"), QStringLiteral("Annulla")}},
        {Kind::Error, QMessageBox::Critical, {QStringLiteral("OK"), QStringLiteral("Annulla")}},
        {Kind::Information, QMessageBox::Information, {QStringLiteral("OK"), QStringLiteral("Annulla")}},
        {Kind::Plain, QMessageBox::NoIcon, {QStringLiteral("OK")}},
        {Kind::Question, QMessageBox::Question, {QString::fromUtf8("S\u00ec"), QStringLiteral("No")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        SeenBox seen;
        readNextBox(seen);
        const QString text = QStringLiteral("Attenzione: prova.");
        switch (c.kind) {
        case Kind::Refusal:
            kv::Messages::refusal(text);
            break;
        case Kind::Notice:
            kv::Messages::notice(text);
            break;
        case Kind::Warning:
            kv::Messages::warning(text);
            break;
        case Kind::Error:
            kv::Messages::error(text);
            break;
        case Kind::Information:
            kv::Messages::information(text);
            break;
        case Kind::Plain:
            kv::Messages::plain(text);
            break;
        case Kind::Question:
            kv::Messages::question(text);
            break;
        }
        ASSERT_TRUE(seen.seen);
        EXPECT_EQ(seen.icon, c.icon);
        QStringList buttons = seen.buttons;
        QStringList expected = c.buttons;
        buttons.sort();
        expected.sort();
        EXPECT_EQ(buttons, expected);
    }
}

// The archive message after a write of the archive that the limit on file sizes
// refused (ulimit -f) says so in its own words, with the limit as it is now and
// what to do, in place of the advice on the folder's privileges; after any other
// failure it gives that advice.
TEST(ArchiveErrorText, NamesTheFileSizeLimitThatRefusedTheLastWrite) {
    struct rlimit before {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    constexpr rlim_t kLimit = rlim_t(1) << 30;
    if (before.rlim_max != RLIM_INFINITY && before.rlim_max < kLimit)
        GTEST_SKIP() << "the file size limit of this process cannot be raised to " << kLimit << " bytes";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Clienti.pro"));
    const QString lead =
        QStringLiteral("Attenzione: il sistema non permette di accedere all'archivio \"Clienti.pro\".\n\r\n\r");
    const QString privileges = QStringLiteral(
        "Accertarsi di possedere i privilegi di scrittura nella cartella di installazione del programma.");
    const struct {
        const char* what;
        int error;
        QString says;
    } cases[] = {
        {"the file size limit", EFBIG,
         QString::fromUtf8(
             "Un file ha superato la dimensione massima che questo utente pu\u00f2 scrivere (il limite impostato con "
             "ulimit -f, ora di 1048576 blocchi da 1024 byte). Aprire un nuovo terminale e avviare di nuovo il "
             "programma da l\u00ec: il limite impostato con ulimit -f vale solo per il terminale in cui \u00e8 stato "
             "dato, dove un utente spesso non lo pu\u00f2 pi\u00f9 togliere. Se il limite c'\u00e8 anche nel nuovo "
             "terminale, lo fissa l'amministratore (in /etc/security/limits.conf): chiedergli di toglierlo.")},
        {"a full disk", ENOSPC, privileges},
        {"no reason", 0, privileges},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kv::setLastSaveError(path, c.error);
        // The limit in force while the text is made, then the process's own again.
        struct rlimit limit = before;
        limit.rlim_cur = kLimit;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
        const QString text = kv::archiveErrorText(path);
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &before), 0);
        EXPECT_EQ(text, lead + c.says);
    }
    kv::setLastSaveError(path, 0);
}
