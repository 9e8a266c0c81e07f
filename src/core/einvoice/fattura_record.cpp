#include "einvoice/fattura_record.h"

#include <QHash>

#include "common/archive.h"
#include "common/fixed_field.h"
#include "common/program_folder.h"
#include "common/text.h"

namespace kv {

namespace {

enum class Kind { Edit, Label, Bare };

struct Named {
    const char* name;
    int capacity;
};

// The fields before the lines: document header, issuer, customer, other data.
constexpr Named kHead[] = {
    {"TipoDocumento", 250},
    {"Numero", 10},
    {"Data", 10},
    {"Divisa", 50},
    // issuing business
    {"DenominazioneDitta", 80},
    {"CognomeDitta", 60},
    {"NomeDitta", 60},
    {"IdCodiceDitta", 11},
    {"CodFiscDitta", 16},
    {"RegimeFiscaleDitta", 50},
    {"IndirizzoDitta", 60},
    {"ComuneDitta", 60},
    {"CapDitta", 5},
    {"ProvDitta", 60},
    {"TelefonoDitta", 12},
    {"EmailDitta", 120},
    {"UfficioDitta", 60},
    {"NumeroREADitta", 20},
    {"CapitaleSociale", 15},
    {"SocioUnico", 30},
    {"StatoLiquidazioneDitta", 120},
    // customer
    {"DenominazioneCliente", 80},
    {"CognomeCliente", 60},
    {"NomeCliente", 60},
    {"IdCodiceCliente", 28},
    {"CodFiscCliente", 16},
    {"PaeseCliente", 50},
    {"CodiceDest", 7},
    {"PecDest", 250},
    {"IndirizzoCliente", 60},
    {"ComuneCliente", 60},
    {"CapCliente", 5},
    {"ProvCliente", 2},
    {"NazioneCliente", 50},
    // other data and payment
    {"Causale", 200},
    {"ImportoBollo", 15},
    {"Beneficiario", 200},
    {"CondizioniPagamento", 50},
    {"ModalitaPagamento", 120},
    {"ImportoPagamento", 15},
    {"IBAN", 27},
    {"NumeroDDT", 20},
    {"DataDDT", 10},
    {"Annotazioni", 250},
};

// The line columns, stored one after the other, fifty fields each.
constexpr Named kColumns[] = {
    {"Quant", 8},       {"DescBene", 250}, {"PrezzoUni", 15}, {"PercSconto", 8},
    {"Imponibile", 15}, {"PercIva", 5},    {"Esenz", 4},      {"PrezzoTot", 15},
};

constexpr const char* kTotals[] = {"AllImponibile", "AllImposta", "TotFattura"};

// The nature rows of the VAT summary in stored order; each reference field is
// "RepRife" + the code without its point, padded to four characters with zeros.
constexpr const char* kNatures[] = {"N1",   "N2.1", "N2.2", "N3.1", "N3.2", "N3.3", "N3.4", "N3.5", "N3.6", "N4", "N5",
                                    "N6.1", "N6.2", "N6.3", "N6.4", "N6.5", "N6.6", "N6.7", "N6.8", "N6.9", "N7"};

constexpr const char* kFlags[] = {"optDenominazioneDitta",
                                  "optCognomeDitta",
                                  "chkDenominazioneCliente",
                                  "chkCognomeCliente",
                                  "chkCodiceDest",
                                  "chkPecDest",
                                  "chkSaldata"};

struct Built {
    RecordLayout layout;
    QStringList controls;
    QHash<QString, QString> controlOf;
};

const Built& built() {
    static const Built b = [] {
        Built out;
        auto add = [&out](const QString& name, int capacity, Kind kind) {
            out.layout.field(name, capacity);
            const QString control = kind == Kind::Edit    ? QStringLiteral("txt") + name
                                    : kind == Kind::Label ? QStringLiteral("lbl") + name
                                                          : name;
            out.controls << control;
            out.controlOf.insert(name, control);
        };
        for (const Named& f : kHead) add(QLatin1String(f.name), f.capacity, Kind::Edit);
        for (const Named& c : kColumns)
            for (int i = 1; i <= kFatturaLines; ++i)
                add(QLatin1String(c.name) + RecordLayout::lineNo(i), c.capacity, Kind::Edit);
        for (const char* t : kTotals) add(QLatin1String(t), 15, Kind::Label);
        for (int i = 1; i <= 3; ++i) add(QStringLiteral("RepEsigibilita") + RecordLayout::lineNo(i), 50, Kind::Bare);
        for (int i = 1; i <= 3; ++i) add(QStringLiteral("RepRife") + RecordLayout::lineNo(i), 100, Kind::Bare);
        for (const char* n : kNatures) add(natureReferenceField(QLatin1String(n)), 100, Kind::Bare);
        for (const char* f : kFlags) add(QLatin1String(f), 2, Kind::Bare);
        for (int i = 1; i <= 3; ++i) add(QStringLiteral("File") + RecordLayout::lineNo(i), 250, Kind::Label);
        for (int i = 1; i <= 3; ++i) add(QStringLiteral("Desc") + RecordLayout::lineNo(i), 250, Kind::Label);
        return out;
    }();
    return b;
}

}  // namespace

const RecordLayout& fatturaLayout() { return built().layout; }

QString fatturaControlName(const QString& field) { return built().controlOf.value(field); }

const QStringList& fatturaControlNames() { return built().controls; }

QString fatturaLineField(const QString& column, int line) { return column + RecordLayout::lineNo(line); }

const QStringList& fatturaLineColumns() {
    static const QStringList c = [] {
        QStringList out;
        for (const Named& n : kColumns) out << QLatin1String(n.name);
        return out;
    }();
    return c;
}

const QStringList& fatturaNatureReferenceFields() {
    static const QStringList f = [] {
        QStringList out;
        for (const char* n : kNatures) out << natureReferenceField(QLatin1String(n));
        return out;
    }();
    return f;
}

QString natureReferenceField(const QString& natureCode) {
    QString c = natureCode;
    c.remove(QLatin1Char('.'));
    return QStringLiteral("RepRife") + c.rightJustified(4, QLatin1Char('0'));
}

void writeFatturaFlags(Record& record, const FatturaFlags& flags) {
    record.set(QStringLiteral("optDenominazioneDitta"), flagText(flags.denominazioneDitta));
    record.set(QStringLiteral("optCognomeDitta"), flagText(!flags.denominazioneDitta));
    record.set(QStringLiteral("chkDenominazioneCliente"), flagText(flags.denominazioneCliente));
    record.set(QStringLiteral("chkCognomeCliente"), flagText(!flags.denominazioneCliente));
    record.set(QStringLiteral("chkCodiceDest"), flagText(flags.codiceDest));
    record.set(QStringLiteral("chkPecDest"), flagText(!flags.codiceDest));
    record.set(QStringLiteral("chkSaldata"), flagText(flags.saldata));
}

FatturaFlags readFatturaFlags(const Record& record) {
    FatturaFlags f;
    f.denominazioneDitta = flagValue(record.get(QStringLiteral("optDenominazioneDitta")));
    f.denominazioneCliente = flagValue(record.get(QStringLiteral("chkDenominazioneCliente")));
    f.codiceDest = flagValue(record.get(QStringLiteral("chkCodiceDest")));
    f.saldata = flagValue(record.get(QStringLiteral("chkSaldata")));
    return f;
}

QString fatturaArchivePath() { return ProgramFolder::file(QStringLiteral("Archivio_Fatture.sdi")); }

FatturaNumber nextFatturaNumber(const QString& start, qint64 stored) {
    FatturaNumber out;
    QString s = trimmed(start);
    if (s.isEmpty()) s = QStringLiteral("1");
    // A whole number of decimal digits; leading zeros are allowed ("00100").
    QString digits = s;
    while (digits.size() > 1 && digits.startsWith(QLatin1Char('0'))) digits.remove(0, 1);
    if (!IsNumeric(s) || digits.size() > 5) {
        out.status = FatturaNumber::UnreadableStart;
        out.message = QString::fromUtf8(
                          "Attenzione: il numero iniziale della numerazione delle fatture (\"%1\") non \u00e8 "
                          "valido: deve essere un numero intero da 0 a 99999.\n\r\n\rCorreggerlo con il "
                          "pulsante di impostazione della numerazione.")
                          .arg(s);
        return out;
    }
    const qint64 first = digits.toLongLong();
    const qint64 number = first + stored;
    if (stored < 0 || number > kMaxFatturaNumber) {
        out.status = FatturaNumber::TooLarge;
        out.message = QString::fromUtf8(
                          "Attenzione: il numero della nuova fattura supererebbe 99999 (numero iniziale %1 pi\u00f9 "
                          "%2 fatture in archivio).\n\r\n\rImpostare un numero iniziale pi\u00f9 basso con il "
                          "pulsante di impostazione della numerazione.")
                          .arg(first)
                          .arg(stored);
        return out;
    }
    out.text = QString::number(number).rightJustified(5, QLatin1Char('0'));
    return out;
}

int fatturaYear(const QString& date) {
    const QDate d = readDate(trimmed(date));
    return d.isValid() ? d.year() : 0;
}

SameNumber findSameNumberInYear(Archive& archive, const QString& number, const QString& date, qint64 self) {
    SameNumber out;
    const QString n = trimmed(number);
    const int year = fatturaYear(date);
    if (n.isEmpty() || year == 0) return out;
    const int numero = archive.layout().require(QStringLiteral("Numero"));
    const int data = archive.layout().require(QStringLiteral("Data"));
    const bool read = archive.scan([&](qint64 k, const Record& r) {
        if (k != self && trimmed(r.get(numero)) == n && fatturaYear(r.get(data)) == year) {
            out.position = k;
            return false;
        }
        return true;
    });
    if (!read) {
        out.ok = false;
        out.position = 0;
        out.error = archive.errorString();
        return out;
    }
    if (out.position > 0)
        out.message = QString::fromUtf8(
                          "Attenzione: in archivio \u00e8 gi\u00e0 presente la fattura numero %1 dell'anno %2 "
                          "(scheda %3).\n\r\n\rOgni fattura dello stesso anno deve avere un numero diverso.")
                          .arg(n)
                          .arg(year)
                          .arg(out.position);
    return out;
}

}  // namespace kv
