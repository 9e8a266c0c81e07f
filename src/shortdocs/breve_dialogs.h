#pragma once
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QStringList>

#include "dialogs/dialog_support.h"
#include "shortdocs/breve_record.h"
#include "ui/modal.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kv {

// The twin of a caller token of the 30-line forms ("preventivi_pb", "ddt_pb"), or
// nullptr.
const BreveTwin* breveTwinOfToken(const QString& token);

// The numbering dialog of the 30-line forms: the number from which the automatic
// numbering starts ("Numerazione.ini", key "Inizio" of the section of the form
// that the caller token names). The start is read before the dialog opens: a file
// that cannot be read opens no dialog (the user is told, naming the file).
class TfrmNumerazione_PB : public SmallDialog, public ResultWindow {
    Q_OBJECT
public:
    explicit TfrmNumerazione_PB(QWidget* parent = nullptr);

    QLineEdit* txtInizio = nullptr;
    QPushButton* btnApplica = nullptr;
    QPushButton* btnAnnulla = nullptr;
    QLabel* lblMemory = nullptr;

    static void open(QWidget* owner, const QString& token);

public slots:
    void txtInizioExit();
    void btnApplicaClick();
    void btnAnnullaClick() { reject(); }

protected:
    void showEvent(QShowEvent* e) override;
    bool readResult() override;
};

// The text of a transport's start or delivery time: "Ore 09:05 del 04/06/2022".
QString breveOraText(const QDateTime& at);

// The dialog of a 30-line document's own block: one field per block field
// ("txt" + field), in two columns of three under an instruction bar, a seventh
// field at the bottom left; filled from the form's hidden labels (trimmed) when it
// opens; "Applica e chiudi" writes them back (breveBlockWrites) only for the twin's
// block token. Enter walks the fields in a ring and never confirms. The two times
// of a transport ("OraPartenza", "OraConsegna") have a button each, "imp" + field,
// that writes the time and date of now into its edit.
class TfrmDatiBlocco : public SmallDialog {
    Q_OBJECT
public:
    QMap<QString, QLineEdit*> edits;  // the plain edits by record field (not the combos)
    QMap<QString, QWidget*> fields;   // every field by record field, edit or combo
    QPushButton* btnApplica = nullptr;
    QPushButton* btnAnnulla = nullptr;
    QLabel* lblMemory = nullptr;
    const BreveTwin& twin() const { return *twin_; }

    // The text of a field (an edit's text, a combo's edit text), as shown.
    QString fieldText(const QString& field) const;
    // Writes the text of a field; a combo keeps no item selected.
    void setFieldText(const QString& field, const QString& text);

public slots:
    void btnApplicaClick();
    void btnAnnullaClick() { reject(); }

protected:
    // `choices`: the fields that are free-text drop-downs, with the items they offer.
    TfrmDatiBlocco(BreveKind kind, QWidget* parent, const QMap<QString, QStringList>& choices = {});
    void showEvent(QShowEvent* e) override;
    // Creates the dialog D on `owner` with the caller token, its fields filled from
    // the form's labels, runs it modally and frees it.
    template <class D>
    static void openDialog(QWidget* owner, const QString& token);

private:
    const BreveTwin* twin_;
};

class TfrmDatiVeicolo_PB : public TfrmDatiBlocco {
    Q_OBJECT
public:
    explicit TfrmDatiVeicolo_PB(QWidget* parent = nullptr);
    static void open(QWidget* owner, const QString& token);
};

class TfrmDatiTrasporto_PB : public TfrmDatiBlocco {
    Q_OBJECT
public:
    explicit TfrmDatiTrasporto_PB(QWidget* parent = nullptr);
    static void open(QWidget* owner, const QString& token);

    // The carriage terms: "Franco", "Assegnato" or any text typed.
    QComboBox* txtPorto = nullptr;
};

}  // namespace kv
