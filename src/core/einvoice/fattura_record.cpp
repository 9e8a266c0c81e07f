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

namespace {

struct FieldName {
    const char* field;
    const char* name;
};

// The fields that stand once in the record, by the captions of the form.
constexpr FieldName kFieldNames[] = {
    {"TipoDocumento", "Tipo documento"},
    {"Numero", "Numero documento"},
    {"Data", "Data emissione"},
    {"Divisa", "Divisa"},
    {"DenominazioneDitta", "Denominazione Ditta emittente"},
    {"CognomeDitta", "Cognome della Ditta emittente"},
    {"NomeDitta", "Nome della Ditta emittente"},
    {"IdCodiceDitta", "Partita IVA della Ditta emittente"},
    {"CodFiscDitta", "Codice fiscale della Ditta emittente"},
    {"RegimeFiscaleDitta", "Regime fiscale"},
    {"IndirizzoDitta", "Indirizzo della Ditta emittente"},
    {"ComuneDitta", "Comune della Ditta emittente"},
    {"CapDitta", "CAP della Ditta emittente"},
    {"ProvDitta", "Provincia della Ditta emittente"},
    {"TelefonoDitta", "Telefono della Ditta emittente"},
    {"EmailDitta", "Email della Ditta emittente"},
    {"UfficioDitta", "Ufficio REA"},
    {"NumeroREADitta", "Numero REA"},
    {"CapitaleSociale", "Capitale sociale"},
    {"SocioUnico", "Socio unico"},
    {"StatoLiquidazioneDitta", "Stato liquidazione"},
    {"DenominazioneCliente", "Denominazione Ditta cliente"},
    {"CognomeCliente", "Cognome del cliente"},
    {"NomeCliente", "Nome del cliente"},
    {"IdCodiceCliente", "Partita IVA / ID fiscale del cliente"},
    {"CodFiscCliente", "Codice fiscale del cliente"},
    {"PaeseCliente", "Paese del cliente"},
    {"CodiceDest", "Codice Destinatario"},
    {"PecDest", "Indirizzo PEC Destinatario"},
    {"IndirizzoCliente", "Indirizzo del cliente"},
    {"ComuneCliente", "Comune del cliente"},
    {"CapCliente", "CAP del cliente"},
    {"ProvCliente", "Provincia del cliente"},
    {"NazioneCliente", "Nazione del cliente"},
    {"Causale", "Causale fattura"},
    {"ImportoBollo", "Importo bollo virtuale"},
    {"Beneficiario", "Beneficiario del pagamento"},
    {"CondizioniPagamento", "Condizioni di pagamento"},
    {"ModalitaPagamento", "Modalit\u00e0 di pagamento"},
    {"ImportoPagamento", "Importo del pagamento"},
    {"IBAN", "IBAN"},
    {"NumeroDDT", "Numero DDT"},
    {"DataDDT", "Data DDT"},
    {"Annotazioni", "Annotazioni personali"},
    {"AllImponibile", "Imponibile totale"},
    {"AllImposta", "Imposta totale"},
    {"TotFattura", "Totale fattura"},
    {"optDenominazioneDitta", "Denominazione o cognome e nome della Ditta emittente nel file XML"},
    {"optCognomeDitta", "Denominazione o cognome e nome della Ditta emittente nel file XML"},
    {"chkDenominazioneCliente", "Denominazione o cognome e nome del cliente nel file XML"},
    {"chkCognomeCliente", "Denominazione o cognome e nome del cliente nel file XML"},
    {"chkCodiceDest", "Codice Destinatario o PEC nel file XML"},
    {"chkPecDest", "Codice Destinatario o PEC nel file XML"},
    {"chkSaldata", "Saldata"},
};

// The line columns: "<name> della riga <n>".
constexpr FieldName kColumnNames[] = {
    {"Quant", "Quantit\u00e0"},         {"DescBene", "Descrizione"},    {"PrezzoUni", "Prezzo unitario"},
    {"PercSconto", "% Sconto"},         {"Imponibile", "Imponibile"},   {"PercIva", "% IVA"},
    {"Esenz", "Natura dell'esenzione"}, {"PrezzoTot", "Prezzo totale"},
};

// The number 1..count at the end of `field` after `prefix` ("Quant07" -> 7), or 0.
int numberAfter(const QString& field, const QString& prefix, int count) {
    if (!field.startsWith(prefix) || field.size() != prefix.size() + 2) return 0;
    const QString digits = field.mid(prefix.size());
    if (!IsNumeric(digits)) return 0;
    const int n = digits.toInt();
    return n >= 1 && n <= count ? n : 0;
}

}  // namespace

QString fatturaFieldName(const QString& field) {
    for (const FieldName& f : kFieldNames)
        if (field == QLatin1String(f.field)) return QString::fromUtf8(f.name);
    for (const FieldName& c : kColumnNames)
        if (const int line = numberAfter(field, QLatin1String(c.field), kFatturaLines))
            return QString::fromUtf8(c.name) + QStringLiteral(" della riga %1").arg(line);
    for (const char* n : kNatures)
        if (field == natureReferenceField(QLatin1String(n)))
            return QStringLiteral("Riferimento normativo della natura %1 nel riepilogo").arg(QLatin1String(n));
    if (const int row = numberAfter(field, QStringLiteral("RepEsigibilita"), 3))
        return QString::fromUtf8("Esigibilit\u00e0 IVA dell'aliquota %1 nel riepilogo").arg(row);
    if (const int row = numberAfter(field, QStringLiteral("RepRife"), 3))
        return QStringLiteral("Riferimento normativo dell'aliquota %1 nel riepilogo").arg(row);
    if (const int n = numberAfter(field, QStringLiteral("File"), 3)) return QStringLiteral("File allegato %1").arg(n);
    if (const int n = numberAfter(field, QStringLiteral("Desc"), 3))
        return QStringLiteral("Descrizione del file allegato %1").arg(n);
    return field;
}

QString fatturaFieldNames(const QStringList& fields, int most) {
    QStringList names;
    for (const QString& f : fields) {
        const QString name = fatturaFieldName(f);
        if (!names.contains(name)) names << name;
    }
    if (names.isEmpty()) return QString();
    if (names.size() == 1) return names.first();
    if (names.size() > most && most > 0) {
        const qsizetype rest = names.size() - most;
        return names.mid(0, most).join(QStringLiteral(", ")) +
               (rest == 1 ? QStringLiteral(" e un altro campo") : QStringLiteral(" e altri %1 campi").arg(rest));
    }
    return names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" e ") + names.last();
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
    if (stored < 0) stored = 0;
    // Only the last five digits of the sum make the number.
    const qint64 number = (first + stored) % (kMaxFatturaNumber + 1);
    out.text = QString::number(number).rightJustified(5, QLatin1Char('0'));
    return out;
}

int fatturaYear(const QString& date) {
    const QDate d = readDate(trimmed(date));
    return d.isValid() ? d.year() : 0;
}

namespace {
// The text two numbers are compared by: a number of digits only without its
// leading zeros ("00038" -> "38", "000" -> "0"), any other the trimmed text. A
// number of digits only never compares equal to a text with other characters.
QString numberKey(const QString& number) {
    QString n = trimmed(number);
    if (n.isEmpty() || !IsNumeric(n)) return n;
    int zeros = 0;
    while (zeros < n.size() - 1 && n.at(zeros) == QLatin1Char('0')) ++zeros;
    return n.mid(zeros);
}
}  // namespace

bool sameFatturaNumber(const QString& a, const QString& b) {
    const QString key = numberKey(a);
    return !key.isEmpty() && key == numberKey(b);
}

SameNumber findSameNumberInYear(Archive& archive, const QString& number, const QString& date, qint64 self) {
    SameNumber out;
    const QString n = trimmed(number);
    const int year = fatturaYear(date);
    if (n.isEmpty() || year == 0) return out;
    const int numero = archive.layout().require(QStringLiteral("Numero"));
    const int data = archive.layout().require(QStringLiteral("Data"));
    QString storedNumber;
    const bool read = archive.scan([&](qint64 k, const Record& r) {
        if (k != self && sameFatturaNumber(r.get(numero), n) && fatturaYear(r.get(data)) == year) {
            out.position = k;
            storedNumber = trimmed(r.get(numero));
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
                          .arg(storedNumber)
                          .arg(year)
                          .arg(out.position);
    return out;
}

}  // namespace kv
