#include "dialogs/allegacartella.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "common/save_file.h"
#include "common/text.h"
#include "dialogs/attachments.h"
#include "ui/artwork.h"
#include "ui/field_helpers.h"
#include "ui/file_dialogs.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include "ui/record_binding.h"
#include "ui/shell.h"
#include "ui/text_rules.h"

namespace kv {
namespace {

QString nn(int i) { return QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0')); }

const char* const kOrdinal[3] = {"1\u00b0", "2\u00b0", "3\u00b0"};

QIcon clearIcon() { return QIcon(artwork::clearCross(20, 4, 3)); }

}  // namespace

TfrmAllegaCartella::TfrmAllegaCartella(QWidget* parent) : SmallDialog(parent) {
    setObjectName(QStringLiteral("frmAllegaCartella"));
    setWindowTitle(QStringLiteral(" Allega file"));
    setFixedSize(720, 470);
    QWidget* b = this;

    QFont bold = font();
    bold.setBold(true);
    const QIcon clear = clearIcon();
    for (int i = 0; i < 3; ++i) {
        const int y = 16 + i * 130;
        const QString ord = QString::fromUtf8(kOrdinal[i]);
        auto* lblNome = new QLabel(QStringLiteral("Nome %1 file allegato:").arg(ord), b);
        lblNome->setObjectName(QStringLiteral("lblCampo") + nn(2 * i));
        lblNome->setGeometry(20, y, 400, 20);
        txtFile[i] = new QLineEdit(b);
        txtFile[i]->setObjectName(QStringLiteral("txtFile") + nn(i));
        txtFile[i]->setReadOnly(true);
        txtFile[i]->setFont(bold);
        txtFile[i]->setStyleSheet(QStringLiteral("color: #606060;"));
        txtFile[i]->setGeometry(20, y + 22, 420, 28);
        imgCancella[i] = new QToolButton(b);
        imgCancella[i]->setObjectName(QStringLiteral("imgCancella") + nn(i));
        imgCancella[i]->setIcon(clear);
        imgCancella[i]->setAutoRaise(true);
        imgCancella[i]->setToolTip(QStringLiteral("Elimina il nome del file allegato"));
        imgCancella[i]->setGeometry(446, y + 22, 28, 28);
        btnSfoglia[i] = new QPushButton(QStringLiteral("Sfoglia..."), b);
        btnSfoglia[i]->setObjectName(QStringLiteral("btnSfoglia") + nn(i));
        btnSfoglia[i]->setGeometry(484, y + 20, 104, 32);
        btnApri[i] = new QPushButton(QStringLiteral("Apri"), b);
        btnApri[i]->setObjectName(QStringLiteral("btnApri") + nn(i));
        btnApri[i]->setGeometry(596, y + 20, 104, 32);
        btnApri[i]->setEnabled(false);

        auto* lblDesc = new QLabel(QStringLiteral("Descrizione %1 file allegato:").arg(ord), b);
        lblDesc->setObjectName(QStringLiteral("lblCampo") + nn(2 * i + 1));
        lblDesc->setGeometry(20, y + 58, 400, 20);
        txtDesc[i] = new QLineEdit(b);
        txtDesc[i]->setObjectName(QStringLiteral("txtDesc") + nn(i));
        txtDesc[i]->setFont(bold);
        txtDesc[i]->setGeometry(20, y + 80, 680, 28);
        refuseOutsideCp1252(txtDesc[i]);  // the card stores the description

        connect(txtFile[i], &QLineEdit::textChanged, this, [this, i] { nameChanged(i); });
        connect(btnSfoglia[i], &QPushButton::clicked, this, [this, i] { browse(i); });
        connect(btnApri[i], &QPushButton::clicked, this, [this, i] { openFile(i); });
        connect(imgCancella[i], &QToolButton::clicked, this, [this, i] { clearName(i); });
    }

    btnApplica = new QPushButton(QStringLiteral("Applica e chiudi"), b);
    btnApplica->setObjectName(QStringLiteral("btnApplica"));
    btnApplica->setGeometry(420, 420, 140, 32);
    btnAnnulla = new QPushButton(QStringLiteral("Annulla"), b);
    btnAnnulla->setObjectName(QStringLiteral("btnAnnulla"));
    btnAnnulla->setGeometry(570, 420, 130, 32);
    connect(btnApplica, &QPushButton::clicked, this, &TfrmAllegaCartella::btnApplicaClick);
    connect(btnAnnulla, &QPushButton::clicked, this, &TfrmAllegaCartella::btnAnnullaClick);

    lblMemory = new QLabel(b);
    lblMemory->setObjectName(QStringLiteral("lblMemory"));
    lblMemory->hide();
}

void TfrmAllegaCartella::nameChanged(int row) { btnApri[row]->setEnabled(!trimmed(txtFile[row]->text()).isEmpty()); }

void TfrmAllegaCartella::clearName(int row) { txtFile[row]->clear(); }

void TfrmAllegaCartella::browse(int row) {
    const QString source = FileDialogs::openFile(this, QStringLiteral("Selezionare il file da allegare:"), QString(),
                                                 QStringLiteral("Tutti i file (*)"));
    if (source.isEmpty()) return;
    // The copy takes the name the card can keep (trimmed, in Windows-1252, cut to
    // its field), so the stored name always finds the copied file.
    const QString name = Allegati::storableName(QFileInfo(source).fileName());
    if (!Allegati::isBareName(name)) {
        Messages::warning(QString::fromUtf8("Attenzione: il nome del file scelto non pu\u00f2 essere usato per un file "
                                            "allegato.\n\r\n\rIl nome non deve contenere i caratteri \"/\" e \"\\\" "
                                            "n\u00e9 due punti consecutivi (\"..\")."),
                          this);
        return;
    }
    const QString previous = txtFile[row]->text();
    txtFile[row]->setText(name);
    if (Allegati::exists(name) &&
        !Messages::question(QString::fromUtf8("Attenzione: nella cartella dei documenti allegati \u00e8 presente un "
                                              "file con lo stesso nome.\r\n\r\nSi vuole sovrascrivere il file "
                                              "esistente?"),
                            this))
        return;  // the file already in the folder stays, under the name now shown
    if (!Allegati::copyInto(source, name)) {
        // The card must not refer to a file that is not in the folder.
        txtFile[row]->setText(previous);
        Messages::warning(
            saveFailedText(QString::fromUtf8("Attenzione: non \u00e8 stato possibile copiare il file \"") + name +
                               QStringLiteral("\" nella cartella dei documenti allegati."),
                           Allegati::path(name)),
            this);
    }
}

void TfrmAllegaCartella::openFile(int row) {
    const QString name = trimmed(txtFile[row]->text());
    if (name.isEmpty()) return;
    if (!Allegati::isBareName(name)) {
        Messages::warning(QString::fromUtf8("Attenzione: il nome del file allegato \"") + name +
                              QString::fromUtf8("\" non \u00e8 valido: il file non pu\u00f2 essere aperto."),
                          this);
        return;
    }
    if (!Allegati::exists(name)) {
        Messages::warning(QStringLiteral("Attenzione: il file \"") + name +
                              QString::fromUtf8("\" non \u00e8 presente nella cartella dei documenti allegati."),
                          this);
        return;
    }
    Shell::openPath(Allegati::path(name), this);
}

void TfrmAllegaCartella::btnApplicaClick() {
    Texts t;
    for (int i = 0; i < 3; ++i) {
        t.file[i] = trimmed(txtFile[i]->text());
        t.desc[i] = trimmed(txtDesc[i]->text());
    }
    if (targets().write(trimmed(lblMemory->text()), t)) accept();
}

void TfrmAllegaCartella::btnAnnullaClick() { reject(); }

TfrmAllegaCartella::Texts TfrmAllegaCartella::labelsOf(QWidget* form) {
    Texts t;
    for (int i = 0; i < 3; ++i) {
        t.file[i] = trimmed(RecordBinding::text(namedControl(form, QStringLiteral("lblFile") + nn(i))));
        t.desc[i] = trimmed(RecordBinding::text(namedControl(form, QStringLiteral("lblDesc") + nn(i))));
    }
    return t;
}

void TfrmAllegaCartella::open(QWidget* owner, const QString& token) {
    runDialog<TfrmAllegaCartella>(owner, [&](TfrmAllegaCartella* d) {
        d->lblMemory->setText(token);
        const Texts t = labelsOf(owner);
        for (int i = 0; i < 3; ++i) {
            d->txtFile[i]->setText(t.file[i]);
            d->txtDesc[i]->setText(t.desc[i]);
        }
    });
}

PickTargets<const TfrmAllegaCartella::Texts&>& TfrmAllegaCartella::targets() {
    static PickTargets<const Texts&> table;
    return table;
}

}  // namespace kv
