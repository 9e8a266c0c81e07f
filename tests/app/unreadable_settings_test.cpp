// Every reader of the settings files ("Dorvessa.ini", "Kavelto.ini",
// "Numerazione.ini" and the password file) when the file is there but cannot be
// read: the form, dialog or command says so, naming the file by its full path,
// and nothing writes the file back from the defaults it would have read.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cerrno>
#include <functional>
#include <unistd.h>

#include "app/cambiapassword.h"
#include "app/password.h"
#include "common/ini_file.h"
#include "dialogs/aliquoteiva.h"
#include "dialogs/numerazionedoc.h"
#include "dialogs/numerazionexml.h"
#include "documents/ddt.h"
#include "documents/documento_form.h"
#include "documents/preventivi.h"
#include "einvoice/fatturexml.h"
#include "registries/magazzino.h"
#include "shortdocs/breve_dialogs.h"
#include "shortdocs/breve_form.h"
#include "support/test_files.h"
#include "support/test_support.h"
#include "ui/forms.h"
#include "workcards/lavoro.h"

using namespace kv;

namespace {

// How the file cannot be read: one I/O error on its existence check (the next
// check finds it again, as after a passing disk fault), or a link to itself, which
// no check gets past (ELOOP, for root too).
enum class Fault { IoErrorOnce, LinkToItself };

class UnreadableSettingsTest : public kvtest::UiTest, public ::testing::WithParamInterface<Fault> {
public:
    QString at(const QString& name) const { return file(name); }
    kvtest::ModalScript& script() { return modal; }
    QWidget owner;

protected:
    void TearDown() override {
        setIniReadFault(nullptr);
        UiTest::TearDown();
    }
    // Makes the next reading of `name` fail.
    void arm(const QString& name) {
        const QString path = file(name);
        if (GetParam() == Fault::IoErrorOnce) {
            pending_ = 1;
            setIniReadFault([this, path](const QString& p) {
                if (p != path || pending_ == 0) return 0;
                --pending_;
                return EIO;
            });
        } else {
            QFile::remove(path);
            ASSERT_EQ(::symlink(QFile::encodeName(name).constData(), QFile::encodeName(path).constData()), 0);
        }
    }
    // What the file is after the test: its bytes, or the link it still is.
    QByteArray state(const QString& name) const {
        const QFileInfo info(file(name));
        if (info.isSymLink()) return "link to " + QFile::encodeName(info.symLinkTarget());
        return kvtest::readFile(file(name));
    }
    // Nothing was written over the file `name` (its bytes `before`, or the link it
    // was made); then the fault, the forms and the settings files go, for the next
    // case.
    void expectUntouchedAndClear(const QString& name, const QByteArray& before) {
        if (GetParam() == Fault::IoErrorOnce)
            EXPECT_EQ(state(name), before);
        else
            EXPECT_EQ(state(name), "link to " + QFile::encodeName(file(name)));
        setIniReadFault(nullptr);
        Forms::clear();
        for (const char* f : {"Dorvessa.ini", "Kavelto.ini", "Numerazione.ini", "unins000.dll"})
            QFile::remove(file(QLatin1String(f)));
    }
    int pending_ = 0;
};

using Arm = std::function<void()>;

// What the user does with one reader; true when what the user sees afterwards is a
// refusal (the form closed again, the dialog never opened, no number given).
struct Reader {
    const char* what;
    const char* file;
    const char* bytes;
    std::function<bool(UnreadableSettingsTest&, const Arm&)> act;
};

template <class F>
F* shown() {
    F* f = Forms::get<F>();
    f->show();
    kvtest::settle();
    return f;
}

// Shows a form whose showing reads the file; if it stays, the user edits `field`
// and closes it, which writes the settings it shows.
template <class F>
bool showEditAndClose(const Arm& arm, F* (*make)(), const char* field) {
    arm();
    F* f = make();
    f->show();
    kvtest::settle();
    if (!f->isVisible()) return true;
    if (auto* e = f->template findChild<QLineEdit*>(QLatin1String(field))) {
        e->setFocus();
        QTest::keyClicks(e, QStringLiteral("051 123"));
    }
    f->close();
    return false;
}

// Runs a start-number dialog whose opening reads the file; if it opens, the user
// presses "Applica e chiudi".
template <class D>
bool applyStart(UnreadableSettingsTest& t, const Arm& arm, const QString& token) {
    bool opened = false;
    t.script().scripts.push_back([&opened](QDialog* d) {
        opened = true;
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("btnApplica")), Qt::LeftButton);
        return static_cast<int>(d->result());
    });
    arm();
    D::open(&t.owner, token);
    t.script().scripts.clear();
    return !opened;
}

// Shows the form, edits `field`, then arms the fault and closes the form, which
// writes the settings it shows. True when the form closed.
template <class F>
bool editArmedAndClose(const Arm& arm, const char* field) {
    auto* f = shown<F>();
    auto* e = f->template findChild<QLineEdit*>(QLatin1String(field));
    EXPECT_NE(e, nullptr) << field;
    if (!e) return false;
    e->setFocus();
    QTest::keyClicks(e, QStringLiteral("051 123"));
    arm();
    f->close();
    return !f->isVisible();
}

// Runs a settings dialog through `open`; once it is on screen the fault is armed
// and "Applica" pressed. True when the dialog stays for another try.
bool applyArmed(UnreadableSettingsTest& t, const Arm& arm, const std::function<void()>& open) {
    bool stays = false;
    t.script().scripts.push_back([&](QDialog* d) {
        d->show();
        arm();
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("btnApplica")), Qt::LeftButton);
        stays = d->isVisible();
        return static_cast<int>(QDialog::Rejected);
    });
    open();
    return stays;
}

}  // namespace

TEST_P(UnreadableSettingsTest, EveryReaderRefusesNamingTheFileAndWritesNothing) {
    const char* dorvessa =
        "[Ditta Emittente]\r\nDenominazione Ditta=Officina Rossi\r\nTelefono Preferenziale=051 1\r\n"
        "[Aliquote IVA]\r\nAliquota 1=22,00\r\nAliquota 2=10,00\r\nAliquota 3=4,00\r\n"
        "[Numerazione Fatture]\r\nInizio=250\r\n"
        "[Dati Venditore]\r\nVenditore=Officina Rossi\r\n";
    const char* kavelto =
        "[Numerazione Preventivi]\r\nInizio=70\r\n[Numerazione Documenti di Trasporto]\r\nInizio=80\r\n"
        "[Numerazione Schede Lavoro]\r\nInizio=90\r\n";
    const char* numerazione =
        "[Ditta Emittente]\r\nNome=Officina Rossi\r\nAliquota Iva=22\r\n[Numerazione DDT Brevi]\r\nInizio=60\r\n";
    const Reader readers[] = {
        {"the invoice form", "Dorvessa.ini", dorvessa,
         [](UnreadableSettingsTest&, const Arm& arm) {
             return showEditAndClose<TfrmFattureXML>(arm, &Forms::get<TfrmFattureXML>, "txtTelefonoDitta");
         }},
        {"the invoice's new number", "Dorvessa.ini", dorvessa,
         [](UnreadableSettingsTest&, const Arm& arm) {
             auto* f = shown<TfrmFattureXML>();
             arm();
             f->cmdNuovoClick();
             return f->txtNumero->text().isEmpty();
         }},
        {"the VAT-rate dialog", "Dorvessa.ini", dorvessa,
         [](UnreadableSettingsTest& t, const Arm& arm) {
             bool opened = false;
             t.script().scripts.push_back([&opened](QDialog* d) {
                 opened = true;
                 QTest::mouseClick(static_cast<TfrmAliquoteIva*>(d)->btnApplica, Qt::LeftButton);
                 return static_cast<int>(d->result());
             });
             arm();
             TfrmAliquoteIva::open(&t.owner);
             t.script().scripts.clear();
             return !opened;
         }},
        {"the invoice numbering dialog", "Dorvessa.ini", dorvessa,
         [](UnreadableSettingsTest& t, const Arm& arm) {
             return applyStart<TfrmNumerazioneXML>(t, arm, QStringLiteral("fatture"));
         }},
        {"the document numbering dialog", "Kavelto.ini", kavelto,
         [](UnreadableSettingsTest& t, const Arm& arm) {
             return applyStart<TfrmNumerazioneDoc>(t, arm, QStringLiteral("ddt"));
         }},
        {"the 30-line numbering dialog", "Numerazione.ini", numerazione,
         [](UnreadableSettingsTest& t, const Arm& arm) {
             return applyStart<TfrmNumerazione_PB>(t, arm, breveTwin(BreveKind::DDT).token);
         }},
        {"the 50-line transport document form", "Dorvessa.ini", dorvessa,
         [](UnreadableSettingsTest&, const Arm& arm) {
             return showEditAndClose<TfrmDDT>(arm, &Forms::get<TfrmDDT>, "txtTelVen");
         }},
        {"the 50-line estimate's new number", "Kavelto.ini", kavelto,
         [](UnreadableSettingsTest&, const Arm& arm) {
             auto* f = shown<TfrmPreventivi>();
             arm();
             f->cmdNuovoClick();
             return f->txtNumero->text().isEmpty();
         }},
        {"the 30-line transport document form", "Numerazione.ini", numerazione,
         [](UnreadableSettingsTest&, const Arm& arm) {
             return showEditAndClose<TfrmDDTBrevi>(arm, &Forms::get<TfrmDDTBrevi>, "txtViaDitta");
         }},
        {"the 30-line transport document's new number", "Numerazione.ini", numerazione,
         [](UnreadableSettingsTest&, const Arm& arm) {
             auto* f = shown<TfrmDDTBrevi>();
             arm();
             f->cmdNuovoClick();
             return f->txtNumFatt->text().isEmpty();
         }},
        {"the work card's new number", "Kavelto.ini", kavelto,
         [](UnreadableSettingsTest& t, const Arm& arm) {
             auto* f = Forms::get<TfrmLavoro>();
             f->lblFile->setText(t.at(QStringLiteral("2026.lav")));
             f->show();
             kvtest::settle();
             arm();
             f->cmdNuovoClick();
             return f->txtNumScheda->text().isEmpty();
         }},
        {"the warehouse card", "Dorvessa.ini", dorvessa,
         [](UnreadableSettingsTest&, const Arm& arm) {
             arm();
             return !shown<TfrmMagazzino>()->isVisible();
         }},
        {"the login", "unins000.dll", nullptr,
         [](UnreadableSettingsTest&, const Arm& arm) {
             auto* f = shown<TfrmPassword>();
             arm();
             f->txtPassword->setText(QStringLiteral("lucernapolvere"));
             f->cmdOKClick();
             return f->isVisible();
         }},
        {"the password change", "unins000.dll", nullptr,
         [](UnreadableSettingsTest&, const Arm& arm) {
             auto* f = shown<TfrmCambiaPassword>();
             arm();
             f->txtPasswordOld->setText(QStringLiteral("lucernapolvere"));
             f->txtPasswordNew->setText(QStringLiteral("nuova"));
             f->txtConferma->setText(QStringLiteral("nuova"));
             f->cmdOKClick();
             return f->isVisible();
         }},
    };
    const QString lead = QString::fromUtf8("non \u00e8 stato possibile leggere");
    for (const Reader& r : readers) {
        SCOPED_TRACE(r.what);
        const QString name = QString::fromLatin1(r.file);
        if (r.bytes)
            kvtest::writeFile(file(name), r.bytes);
        else
            ASSERT_TRUE(QFile::copy(QStringLiteral(KAVELTO_DATA "/unins000.dll"), file(name)));
        QFile::setPermissions(file(name), QFile::ReadOwner | QFile::WriteOwner);
        const QByteArray before = kvtest::readFile(file(name));
        messages.clear();

        EXPECT_TRUE(r.act(*this, [&] { arm(name); }));
        kvtest::settle();

        // One message, naming the file by its full path, and no other verdict.
        const QString path = QDir::toNativeSeparators(file(name));
        EXPECT_EQ(messages.shown.size(), 1u) << messages.texts().join(QLatin1String(" | ")).toStdString();
        EXPECT_TRUE(messages.last().contains(lead)) << messages.last().toStdString();
        // A refusal offers nothing to choose: OK alone.
        if (!messages.shown.empty()) EXPECT_TRUE(kvtest::offersOkAlone(messages.shown.back().kind));
        EXPECT_TRUE(messages.last().contains(QLatin1Char('"') + path + QLatin1Char('"')))
            << messages.last().toStdString();
        expectUntouchedAndClear(name, before);
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, UnreadableSettingsTest, ::testing::Values(Fault::IoErrorOnce, Fault::LinkToItself),
                         [](const ::testing::TestParamInfo<Fault>& i) {
                             return i.param == Fault::IoErrorOnce ? "IoErrorOnce" : "LinkToItself";
                         });

// A settings file that was read when its form or dialog opened but cannot be read
// when the form closes or the dialog applies: nothing is written, and the message
// gives the causes of a file that cannot be read, not those of one that cannot be
// written.
TEST_P(UnreadableSettingsTest, ASaveThatCannotReadItsFileGivesTheCausesOfAFileThatCannotBeRead) {
    const char* dorvessa =
        "[Ditta Emittente]\r\nDenominazione Ditta=Officina Rossi\r\n[Aliquote IVA]\r\n"
        "Aliquota 1=22,00\r\n[Numerazione Fatture]\r\nInizio=250\r\n";
    const char* kavelto = "[Numerazione Preventivi]\r\nInizio=70\r\n";
    const char* numerazione = "[Ditta Emittente]\r\nNome=Officina Rossi\r\n[Numerazione DDT Brevi]\r\nInizio=60\r\n";
    // Each opens its form or dialog, edits it, then arms the fault and closes or
    // applies.
    const Reader writers[] = {
        {"the invoice form", "Dorvessa.ini", dorvessa,
         [](UnreadableSettingsTest&, const Arm& arm) {
             return editArmedAndClose<TfrmFattureXML>(arm, "txtTelefonoDitta");
         }},
        {"the 50-line transport document form", "Dorvessa.ini", dorvessa,
         [](UnreadableSettingsTest&, const Arm& arm) { return editArmedAndClose<TfrmDDT>(arm, "txtTelVen"); }},
        {"the 30-line transport document form", "Numerazione.ini", numerazione,
         [](UnreadableSettingsTest&, const Arm& arm) { return editArmedAndClose<TfrmDDTBrevi>(arm, "txtViaDitta"); }},
        {"the VAT-rate dialog", "Dorvessa.ini", dorvessa,
         [](UnreadableSettingsTest& t, const Arm& arm) {
             return applyArmed(t, arm, [&t] { TfrmAliquoteIva::open(&t.owner); });
         }},
        {"the invoice numbering dialog", "Dorvessa.ini", dorvessa,
         [](UnreadableSettingsTest& t, const Arm& arm) {
             return applyArmed(t, arm, [&t] { TfrmNumerazioneXML::open(&t.owner, QStringLiteral("fatture")); });
         }},
        {"the document numbering dialog", "Kavelto.ini", kavelto,
         [](UnreadableSettingsTest& t, const Arm& arm) {
             return applyArmed(t, arm, [&t] { TfrmNumerazioneDoc::open(&t.owner, QStringLiteral("preventivi")); });
         }},
        {"the 30-line numbering dialog", "Numerazione.ini", numerazione,
         [](UnreadableSettingsTest& t, const Arm& arm) {
             return applyArmed(t, arm, [&t] { TfrmNumerazione_PB::open(&t.owner, breveTwin(BreveKind::DDT).token); });
         }},
    };
    for (const Reader& w : writers) {
        SCOPED_TRACE(w.what);
        const QString name = QString::fromLatin1(w.file);
        kvtest::writeFile(file(name), w.bytes);
        const QByteArray before = kvtest::readFile(file(name));
        messages.clear();

        // A form closes all the same; a dialog stays for another try.
        EXPECT_TRUE(w.act(*this, [&] { arm(name); }));
        kvtest::settle();

        ASSERT_EQ(messages.shown.size(), 1u) << messages.texts().join(QLatin1String(" | ")).toStdString();
        const QString text = messages.last();
        EXPECT_TRUE(text.contains(QString::fromUtf8("non \u00e8 stato possibile salvare"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8("non pu\u00f2 essere letto"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8("Il file non \u00e8 stato modificato."))) << text.toStdString();
        EXPECT_FALSE(text.contains(QString::fromUtf8("disco \u00e8 pieno"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QLatin1Char('"') + QDir::toNativeSeparators(file(name)) + QLatin1Char('"')));
        expectUntouchedAndClear(name, before);
    }
}

// A password file that is a folder is named as unreadable, never taken for a wrong
// password: the right password typed is not called wrong.
class UnreadablePasswordFileTest : public kvtest::UiTest {};

TEST_F(UnreadablePasswordFileTest, AFolderInItsPlaceIsNamedNotTakenForAWrongPassword) {
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("unins000.dll")));
    auto* login = Forms::get<TfrmPassword>();
    login->show();
    kvtest::settle();
    login->txtPassword->setText(QStringLiteral("lucernapolvere"));
    login->cmdOKClick();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_FALSE(messages.last().contains(QStringLiteral("password errata")));
    EXPECT_TRUE(messages.last().startsWith(QString::fromUtf8(
        "Attenzione: non \u00e8 stato possibile leggere la password di accesso dal file \"unins000.dll\".")))
        << messages.last().toStdString();
    EXPECT_TRUE(messages.last().contains(QDir::toNativeSeparators(file(QStringLiteral("unins000.dll")))));
    EXPECT_TRUE(login->isVisible());
    EXPECT_TRUE(QFileInfo(file(QStringLiteral("unins000.dll"))).isDir());
}
