#include "einvoice/xml/invoice_check.h"

#include <QRegularExpression>
#include <QStringList>

#include "common/numbers.h"
#include "common/text.h"
#include "dialogs/checks.h"
#include "einvoice/codes/code_tables.h"
#include "einvoice/xml/xml_values.h"

namespace kv::einvoice {

namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

bool blank(const Field& f) { return trimmed(f.text).isEmpty(); }

// A tax code: 11 digits with the check digit of a VAT number, or 16 letters and
// digits with the check letter of a person's tax code.
bool taxCodeOk(const QString& t) {
    if (isDigits(t, 11)) return ControllaPartitaIva(t);
    return isUpperAlnum(t, 16, 16) && ControllaCodiceFiscale(t);
}

bool codeIn(const QString& code, const QStringList& list) { return list.contains(code); }

// A code of a table whose codes the file format enumerates: the code the file will
// carry (the field's first characters, as many as the table's codes have) must be
// one of the table's codes in use, so the pick lists and the check share one list.
bool offered(CodeList list, const Field& f) {
    const CodeTable& table = codeTable(list);
    return table.inUse(codeCut(f.text, table.codeWidth));
}

// The codes of the collectability list ("D", "I", "S").
QStringList collectabilityCodes() {
    QStringList out;
    for (const QString& item : collectabilityItems()) out << leadingCode(item);
    return out;
}

bool capitals(const QString& t, int n) {
    if (t.size() != n) return false;
    for (QChar c : t)
        if (c < QLatin1Char('A') || c > QLatin1Char('Z')) return false;
    return true;
}

bool twoCapitals(const QString& t) { return capitals(t, 2); }

QString amountWants(AmountKind kind) {
    switch (kind) {
    case AmountKind::Amount2:
        return u8("un importo con al massimo 11 cifre intere e 2 decimali");
    case AmountKind::Amount8:
        return u8("un importo con al massimo 11 cifre intere e 8 decimali");
    case AmountKind::Quantity:
        return u8("una quantità non negativa con al massimo 12 cifre intere e 8 decimali");
    case AmountKind::Rate:
        return u8("una percentuale da 0 a 100 con al massimo 2 decimali");
    }
    return {};
}

// The check list. Every rule either passes (true) or records its failure and stops
// the run (false).
class Checker {
public:
    Checker(const InvoiceData& inv, const VatRates& rates, CheckMode mode)
        : inv_(inv), rates_(rates), mode_(mode), builder_(inv, rates) {}

    CheckResult run();
    CheckResult runBeforeWriting();

private:
    bool fail(const QString& message, const Field& f, int section, int line = 0) {
        r_.ok = false;
        r_.message = message;
        r_.fieldId = f.id;
        r_.section = section;
        r_.line = line;
        return false;
    }
    bool failId(const QString& message, const QString& id, int section, int line = 0) {
        Field f{id, {}};
        return fail(message, f, section, line);
    }
    bool present(const Field& f, const char* message, int section) {
        return !blank(f) || fail(u8(message), f, section);
    }
    // A text written in the file: its character range and its length.
    bool text(const Field& f, TextKind kind, int maxLen, const QString& caption, int section, int line = 0,
              bool ampersandAsE = false) {
        const XmlText t = xmlText(f.text, kind, ampersandAsE);
        if (!t.refused.isEmpty())
            return fail(u8("Attenzione: il campo \"%1\" contiene il carattere \"%2\", che non può essere inserito nel "
                           "file XML.")
                            .arg(caption, t.refused),
                        f, section, line);
        if (t.value.size() > maxLen)
            return fail(
                u8("Attenzione: il campo \"%1\" non può superare %2 caratteri nel file XML.").arg(caption).arg(maxLen),
                f, section, line);
        if (t.value.isEmpty())
            return fail(u8("Attenzione: il campo \"%1\" non contiene testo valido per il file XML.").arg(caption), f,
                        section, line);
        return true;
    }
    bool amount(const Field& f, AmountKind kind, const QString& caption, int section) {
        if (schemaAmount(f.text, kind)) return true;
        return fail(u8("Attenzione: il campo \"%1\" deve contenere %2.").arg(caption, amountWants(kind)), f, section);
    }
    bool lineAmount(const Field& f, AmountKind kind, const QString& caption, int line) {
        if (schemaAmount(f.text, kind)) return true;
        return fail(u8("Attenzione: il campo \"%1\" della linea %2 deve contenere %3.")
                        .arg(caption)
                        .arg(line)
                        .arg(amountWants(kind)),
                    f, 3, line);
    }

    bool readable();
    bool header();
    bool issuer();
    bool customer();
    bool lines();
    bool summaryRows();
    bool otherData();
    bool transmitter();

    const InvoiceData& inv_;
    const VatRates& rates_;
    CheckMode mode_;
    SummaryBuilder builder_;
    CheckResult r_;
};

// Every number of a used line is read before anything changes: a value that cannot
// be read stops the command and the form stays as it was.
bool Checker::readable() {
    for (int k : usedLines(inv_)) {
        const InvoiceLine& l = inv_.line(k);
        const std::pair<const Field*, const char*> fields[] = {
            {&l.quant, "Quantità"}, {&l.prezzoUni, "Prezzo unitario"}, {&l.percSconto, "% Sc."},
            {&l.percIva, "% IVA"},  {&l.imponibile, "Imponibile"},     {&l.prezzoTot, "Prezzo totale"}};
        for (const auto& [f, caption] : fields) {
            if (blank(*f) || readNumber(trimmed(f->text), nullptr)) continue;
            r_.unreadable = true;
            return fail(unreadableMessage(u8(caption), k, f->text), *f, 3, k);
        }
    }
    return true;
}

bool Checker::header() {
    if (!present(inv_.tipoDocumento, "Attenzione: è obbligatorio indicare la tipologia di documento.", 0)) return false;
    if (!offered(CodeList::TipoDocumento, inv_.tipoDocumento))
        return fail(u8("Attenzione: il tipo di documento indicato non è previsto dal formato della fattura "
                       "elettronica."),
                    inv_.tipoDocumento, 0);
    if (!present(inv_.numero, "Attenzione: è obbligatorio indicare il numero progressivo attribuito al documento.", 0))
        return false;
    if (!text(inv_.numero, TextKind::BasicLatin, 20, u8("Numero documento"), 0)) return false;
    if (!present(inv_.data, "Attenzione: è obbligatorio indicare la data di emissione del documento.", 0)) return false;
    QString date;
    if (!schemaDate(inv_.data.text, &date) || date < QLatin1String("1970-01-01"))
        return fail(u8("Attenzione: la data di emissione del documento non è valida: indicarla nella forma gg/mm/aaaa, "
                       "dal 1970 in poi."),
                    inv_.data, 0);
    if (!present(inv_.divisa,
                 "Attenzione: è obbligatorio indicare il tipo di valuta utilizzata per esprimere gli "
                 "importi.",
                 0))
        return false;
    // Currencies, provinces and countries the file format gives by a pattern, which
    // every row of their lists fits (former codes that stored invoices hold included).
    const QString currency = codeCut(inv_.divisa.text, 3);
    if (!capitals(currency, 3))
        return fail(u8("Attenzione: il codice della valuta deve essere composto da 3 lettere maiuscole."), inv_.divisa,
                    0);
    return true;
}

bool Checker::issuer() {
    const InvoiceData& d = inv_;
    if (d.optDenominazioneDitta.on && blank(d.denominazioneDitta))
        return fail(u8("Attenzione: è obbligatorio indicare la denominazione della Ditta emittente oppure togliere il "
                       "segno di spunta dalla corrispondente casella per l'inserimento nel file XML."),
                    d.denominazioneDitta, 1);
    if (d.optDenominazioneDitta.on &&
        !text(d.denominazioneDitta, TextKind::Latin, 80, u8("Denominazione Ditta emittente"), 1, 0, true))
        return false;
    // Without the firm name the file names the owner, so the names are needed also
    // when neither button is selected.
    const bool byName = d.optCognomeDitta.on || !d.optDenominazioneDitta.on;
    if (byName && (blank(d.cognomeDitta) || blank(d.nomeDitta)))
        return fail(u8("Attenzione: è obbligatorio indicare cognome e nome del titolare della Ditta emittente oppure "
                       "togliere il segno di spunta dalla corrispondente casella per l'inserimento nel file XML."),
                    d.cognomeDitta, 1);
    if (!d.optDenominazioneDitta.on) {
        if (!text(d.cognomeDitta, TextKind::Latin, 60, u8("Cognome del titolare della Ditta emittente"), 1))
            return false;
        if (!text(d.nomeDitta, TextKind::Latin, 60, u8("Nome del titolare della Ditta emittente"), 1)) return false;
    }
    if (!present(d.idCodiceDitta, "Attenzione: è obbligatorio indicare la partita IVA della Ditta emittente.", 1))
        return false;
    if (!ControllaPartitaIva(trimmed(d.idCodiceDitta.text)))
        return fail(u8("Attenzione: la partita IVA della Ditta emittente non è corretta."), d.idCodiceDitta, 1);
    if (!present(d.codFiscDitta, "Attenzione: è obbligatorio indicare il codice fiscale della Ditta emittente.", 1))
        return false;
    if (!taxCodeOk(trimmed(d.codFiscDitta.text)))
        return fail(u8("Attenzione: il codice fiscale della Ditta emittente non è corretto."), d.codFiscDitta, 1);
    if (!present(d.regimeFiscaleDitta, "Attenzione: è obbligatorio indicare il Regime Fiscale della Ditta emittente.",
                 1))
        return false;
    if (!offered(CodeList::RegimeFiscale, d.regimeFiscaleDitta))
        return fail(u8("Attenzione: il Regime Fiscale della Ditta emittente non è valido."), d.regimeFiscaleDitta, 1);
    if (!present(d.indirizzoDitta,
                 "Attenzione: è obbligatorio indicare l'indirizzo e numero civico della sede legale della Ditta "
                 "emittente.",
                 1))
        return false;
    if (!text(d.indirizzoDitta, TextKind::Latin, 60, u8("Indirizzo della Ditta emittente"), 1)) return false;
    if (!present(d.comuneDitta,
                 "Attenzione: è obbligatorio indicare il Comune in cui è ubicata la sede legale della Ditta emittente.",
                 1))
        return false;
    if (!text(d.comuneDitta, TextKind::Latin, 60, u8("Comune della Ditta emittente"), 1)) return false;
    if (!present(d.capDitta,
                 "Attenzione: è obbligatorio indicare il CAP del Comune in cui è ubicata la sede legale della Ditta "
                 "emittente.",
                 1))
        return false;
    if (!isDigits(trimmed(d.capDitta.text), 5))
        return fail(u8("Attenzione: il CAP della sede legale della Ditta emittente deve essere composto da 5 cifre."),
                    d.capDitta, 1);
    if (!present(d.provDitta,
                 "Attenzione: è obbligatorio indicare la provincia in cui è ubicata la sede legale della Ditta "
                 "emittente.",
                 1))
        return false;
    if (!twoCapitals(codeCut(d.provDitta.text, 2)))
        return fail(u8("Attenzione: la provincia della sede legale della Ditta emittente deve essere indicata con la "
                       "sigla di 2 lettere maiuscole."),
                    d.provDitta, 1);
    const bool rea = !blank(d.ufficioDitta);
    if (rea && !twoCapitals(codeCut(d.ufficioDitta.text, 2)))
        return fail(u8("Attenzione: la provincia dell'Ufficio del Registro delle Imprese deve essere indicata con la "
                       "sigla di 2 lettere maiuscole."),
                    d.ufficioDitta, 1);
    if (rea && blank(d.numeroREADitta))
        return fail(u8("Attenzione: è obbligatorio indicare il Numero REA della Ditta emittente oppure cancellare la "
                       "provincia ove ha sede l'Ufficio del Registro delle Imprese."),
                    d.numeroREADitta, 1);
    if (rea && !text(d.numeroREADitta, TextKind::BasicLatin, 20, u8("Numero REA"), 1)) return false;
    if (rea && blank(d.statoLiquidazioneDitta))
        return fail(u8("Attenzione: è obbligatorio indicare lo Stato di Liquidazione della Ditta emittente oppure "
                       "cancellare la provincia ove ha sede l'Ufficio del Registro delle Imprese."),
                    d.statoLiquidazioneDitta, 1);
    if (rea) {
        if (!offered(CodeList::StatoLiquidazione, d.statoLiquidazioneDitta))
            return fail(u8("Attenzione: lo Stato di Liquidazione della Ditta emittente non è valido."),
                        d.statoLiquidazioneDitta, 1);
        if (!blank(d.capitaleSociale) && !amount(d.capitaleSociale, AmountKind::Amount2, u8("Capitale sociale"), 1))
            return false;
        if (!blank(d.socioUnico) && !offered(CodeList::SocioUnico, d.socioUnico))
            return fail(u8("Attenzione: il campo \"Socio unico\" della Ditta emittente non è valido."), d.socioUnico,
                        1);
    }
    if (!blank(d.telefonoDitta)) {
        const XmlText t = xmlText(d.telefonoDitta.text, TextKind::BasicLatin);
        if (!t.refused.isEmpty() || t.value.size() < 5 || t.value.size() > 12)
            return fail(u8("Attenzione: il telefono della Ditta emittente deve essere composto da 5 a 12 caratteri, "
                           "senza lettere accentate."),
                        d.telefonoDitta, 1);
    }
    if (!blank(d.emailDitta) && !isEmailAddress(xmlText(d.emailDitta.text, TextKind::Any).value))
        return fail(u8("Attenzione: l'indirizzo email della Ditta emittente non è valido."), d.emailDitta, 1);
    return true;
}

bool Checker::customer() {
    const InvoiceData& d = inv_;
    if (d.chkDenominazioneCliente.on && blank(d.denominazioneCliente))
        return fail(
            u8("Attenzione: è obbligatorio indicare la denominazione della Ditta del cliente oppure togliere il "
               "segno di spunta dalla corrispondente casella per l'inserimento nel file XML."),
            d.denominazioneCliente, 2);
    if (d.chkDenominazioneCliente.on &&
        !text(d.denominazioneCliente, TextKind::Latin, 80, u8("Denominazione Ditta cliente"), 2, 0, true))
        return false;
    const bool byName = d.chkCognomeCliente.on || !d.chkDenominazioneCliente.on;
    if (byName && (blank(d.cognomeCliente) || blank(d.nomeCliente)))
        return fail(u8("Attenzione: è obbligatorio indicare cognome e nome del cliente oppure togliere il segno di "
                       "spunta dalla corrispondente casella per l'inserimento nel file XML."),
                    d.cognomeCliente, 2);
    if (!d.chkDenominazioneCliente.on) {
        if (!text(d.cognomeCliente, TextKind::Latin, 60, u8("Cognome del cliente"), 2)) return false;
        if (!text(d.nomeCliente, TextKind::Latin, 60, u8("Nome del cliente"), 2)) return false;
    }
    if (blank(d.idCodiceCliente) && blank(d.codFiscCliente))
        return fail(u8("Attenzione: è obbligatorio indicare la partita IVA e/o il codice fiscale del cliente."),
                    d.idCodiceCliente, 2);
    if (!present(d.paeseCliente,
                 "Attenzione: è obbligatorio indicare il codice del Paese assegnante l'identifcativo fiscale del "
                 "cliente.",
                 2))
        return false;
    const QString country = codeCut(d.paeseCliente.text, 2);
    if (!twoCapitals(country))
        return fail(u8("Attenzione: il codice del Paese del cliente deve essere la sigla di 2 lettere maiuscole."),
                    d.paeseCliente, 2);
    if (!blank(d.idCodiceCliente)) {
        if (country == QLatin1String("IT")) {
            if (!ControllaPartitaIva(trimmed(d.idCodiceCliente.text)))
                return fail(u8("Attenzione: la partita IVA del cliente non è corretta."), d.idCodiceCliente, 2);
        } else {
            const XmlText t = xmlText(d.idCodiceCliente.text, TextKind::Any);
            if (t.value.isEmpty() || t.value.size() > 28)
                return fail(u8("Attenzione: l'identificativo fiscale estero del cliente deve essere composto da 1 a 28 "
                               "caratteri."),
                            d.idCodiceCliente, 2);
        }
    }
    if (!blank(d.codFiscCliente) && !taxCodeOk(trimmed(d.codFiscCliente.text)))
        return fail(u8("Attenzione: il codice fiscale del cliente non è corretto."), d.codFiscCliente, 2);
    if (d.chkCodiceDest.on && blank(d.codiceDest))
        return fail(
            u8("Attenzione: è obbligatorio indicare il Codice Destinatario del cliente oppure togliere il segno "
               "di spunta dalla corrispondente casella per l'inserimento nel file XML."),
            d.codiceDest, 2);
    if (d.chkCodiceDest.on && !isUpperAlnum(trimmed(d.codiceDest.text), 7, 7))
        return fail(u8("Attenzione: il Codice Destinatario del cliente deve essere composto da 7 caratteri tra lettere "
                       "maiuscole e cifre."),
                    d.codiceDest, 2);
    // Without the recipient code the file carries the PEC address, so it is needed
    // also when neither box is ticked.
    const bool byPec = d.chkPecDest.on || !d.chkCodiceDest.on;
    if (byPec && blank(d.pecDest))
        return fail(
            u8("Attenzione: è obbligatorio indicare l'indirizzo della PEC del cliente oppure togliere il segno di "
               "spunta dalla corrispondente casella per l'inserimento nel file XML."),
            d.pecDest, 2);
    if (!d.chkCodiceDest.on && !isEmailAddress(xmlText(d.pecDest.text, TextKind::Any).value))
        return fail(u8("Attenzione: l'indirizzo della PEC del cliente non è valido."), d.pecDest, 2);
    if (!blank(d.pecDest) && d.chkPecDest.on) r_.recipientCodeFilled = true;
    if (!present(d.indirizzoCliente, "Attenzione: è obbligatorio indicare l'indirizzo e numero civico del cliente.", 2))
        return false;
    if (!text(d.indirizzoCliente, TextKind::Latin, 60, u8("Indirizzo del cliente"), 2)) return false;
    if (!present(d.comuneCliente, "Attenzione: è obbligatorio indicare il Comune in cui risiede il cliente.", 2))
        return false;
    if (!text(d.comuneCliente, TextKind::Latin, 60, u8("Comune del cliente"), 2)) return false;
    if (!present(d.capCliente, "Attenzione: è obbligatorio indicare il CAP del Comune in cui risiede il cliente.", 2))
        return false;
    if (!isDigits(trimmed(d.capCliente.text), 5))
        return fail(u8("Attenzione: il CAP del Comune in cui risiede il cliente deve essere composto da 5 cifre (00000 "
                       "per i clienti esteri)."),
                    d.capCliente, 2);
    if (!blank(d.provCliente) && !twoCapitals(trimmed(d.provCliente.text)))
        return fail(u8("Attenzione: la sigla della provincia del cliente deve essere composta da 2 lettere maiuscole."),
                    d.provCliente, 2);
    if (!present(d.nazioneCliente, "Attenzione: è obbligatorio indicare la nazione in cui risiede il cliente.", 2))
        return false;
    if (!twoCapitals(codeCut(d.nazioneCliente.text, 2)))
        return fail(
            u8("Attenzione: il codice della nazione in cui risiede il cliente deve essere la sigla di 2 lettere "
               "maiuscole."),
            d.nazioneCliente, 2);
    return true;
}

bool Checker::lines() {
    const InvoiceLine& first = inv_.line(1);
    if (blank(first.prezzoTot))
        return fail(u8("Attenzione: è obbligatorio compilare la prima linea relativa ai beni e servizi forniti."),
                    first.quant, 3, 1);
    for (int k : usedLines(inv_)) {
        const InvoiceLine& l = inv_.line(k);
        const LineVatProblem vat = lineVatProblem(l, rates_);
        if (!vat.message.isEmpty()) return failId(vat.message, vat.fieldId, 3, k);
        if (blank(l.descBene))
            return fail(u8("Attenzione: è obbligatorio indicare la descrizione del bene o servizio fornito."),
                        l.descBene, 3, k);
        if (!text(l.descBene, TextKind::Latin, 1000, u8("Descrizione della linea %1").arg(k), 3, k)) return false;
        if (!lineAmount(l.quant, AmountKind::Quantity, u8("Quantità"), k)) return false;
        if (!lineAmount(l.prezzoUni, AmountKind::Amount8, u8("Prezzo unitario"), k)) return false;
        if (!blank(l.percSconto) && !lineAmount(l.percSconto, AmountKind::Rate, u8("% Sc."), k)) return false;
        if (!lineAmount(l.imponibile, AmountKind::Amount8, u8("Imponibile"), k)) return false;
        builder_.addLine(l, classifyLine(l, rates_));
    }
    return true;
}

bool Checker::summaryRows() {
    const VatSummary& s = builder_.summary();
    if (!s.hasRows())
        return fail(u8("Attenzione: il riepilogo IVA della fattura è vuoto: indicare almeno una linea con aliquota IVA "
                       "o natura."),
                    inv_.line(1).quant, 3, 1);
    for (int j = 0; j < 3; ++j) {
        const VatSummaryRate& r = s.rates[j];
        if (r.lines == 0) continue;
        const QString nn = QStringLiteral("0") + QString::number(j + 1);
        if (!schemaAmount(r.rate, AmountKind::Rate))
            return failId(
                u8("Attenzione: l'aliquota IVA impostata \"%1\" non è valida: correggerla nelle aliquote IVA.")
                    .arg(r.rate),
                QStringLiteral("repIva") + nn, 4);
        if (!schemaAmount(r.taxable, AmountKind::Amount2) || !schemaAmount(r.tax, AmountKind::Amount2))
            return failId(u8("Attenzione: gli importi del riepilogo IVA per l'aliquota %1 superano le 11 cifre intere "
                             "ammesse nel file XML.")
                              .arg(r.rate),
                          QStringLiteral("repImponibile") + nn, 4);
        const Field& due = inv_.repEsigibilita[j];
        if (!blank(due) && !codeIn(codeCut(due.text, 1), collectabilityCodes()))
            return fail(u8("Attenzione: l'esigibilità IVA dell'aliquota %1 non è valida.").arg(r.rate), due, 4);
        const Field& ref = inv_.repRifeAliquota[j];
        if (!blank(ref) &&
            !text(ref, TextKind::Latin, 100, u8("Riferimento normativo dell'aliquota %1").arg(r.rate), 4))
            return false;
    }
    for (int k = 0; k < kNatureCodes; ++k) {
        const VatSummaryNature& n = s.natures[k];
        if (n.lines == 0) continue;
        if (!schemaAmount(n.taxable, AmountKind::Amount2))
            return failId(
                u8("Attenzione: l'importo del riepilogo IVA per la natura %1 supera le 11 cifre intere ammesse "
                   "nel file XML.")
                    .arg(n.code),
                QStringLiteral("repImponibile") + natureSuffix(k), 4);
        const Field& ref = inv_.repRifeNatura[k];
        if (!blank(ref) && !text(ref, TextKind::Latin, 100, u8("Riferimento normativo della natura %1").arg(n.code), 4))
            return false;
    }
    if (!readNumber(trimmed(inv_.totFattura.text), nullptr))
        return fail(u8("Attenzione: il totale della fattura non è stato calcolato: premere \"Calcola Totale Fattura "
                       ">>\"."),
                    inv_.totFattura, 3);
    return amount(inv_.totFattura, AmountKind::Amount2, u8("Totale fattura"), 3);
}

bool Checker::otherData() {
    const InvoiceData& d = inv_;
    if (!blank(d.importoBollo) && !amount(d.importoBollo, AmountKind::Amount2, u8("Importo bollo virtuale"), 6))
        return false;
    if (!blank(d.causale) && !text(d.causale, TextKind::Latin, 200, u8("Causale fattura"), 6)) return false;
    // The transport document: number and date together, or neither.
    if (blank(d.numeroDDT) != blank(d.dataDDT))
        return fail(u8("Attenzione: è obbligatorio indicare sia il numero sia la data del documento di trasporto, "
                       "oppure cancellarli entrambi."),
                    blank(d.numeroDDT) ? d.numeroDDT : d.dataDDT, 6);
    if (!blank(d.numeroDDT)) {
        if (!text(d.numeroDDT, TextKind::BasicLatin, 20, u8("Numero DDT"), 6)) return false;
        if (!schemaDate(d.dataDDT.text))
            return fail(u8("Attenzione: la data del documento di trasporto non è valida."), d.dataDDT, 6);
    }
    // Payment: conditions, method and amount all given, or no payment data at all.
    const bool payment = !blank(d.condizioniPagamento) || !blank(d.modalitaPagamento) || !blank(d.importoPagamento) ||
                         !blank(d.beneficiario) || !blank(d.iban);
    if (payment) {
        if (blank(d.condizioniPagamento))
            return fail(u8("Attenzione: è obbligatorio indicare le condizioni di pagamento oppure cancellare gli altri "
                           "dati del pagamento."),
                        d.condizioniPagamento, 6);
        if (blank(d.modalitaPagamento))
            return fail(u8("Attenzione: è obbligatorio indicare la modalità di pagamento oppure cancellare gli altri "
                           "dati del pagamento."),
                        d.modalitaPagamento, 6);
        if (blank(d.importoPagamento))
            return fail(u8("Attenzione: è obbligatorio indicare l'importo del pagamento oppure cancellare gli altri "
                           "dati del pagamento."),
                        d.importoPagamento, 6);
        if (!offered(CodeList::CondizioniPagamento, d.condizioniPagamento))
            return fail(u8("Attenzione: le condizioni di pagamento indicate non sono valide."), d.condizioniPagamento,
                        6);
        if (!offered(CodeList::ModalitaPagamento, d.modalitaPagamento))
            return fail(u8("Attenzione: la modalità di pagamento indicata non è valida."), d.modalitaPagamento, 6);
        if (!amount(d.importoPagamento, AmountKind::Amount2, u8("Importo del pagamento"), 6)) return false;
        if (!blank(d.beneficiario) && !text(d.beneficiario, TextKind::Latin, 200, u8("Beneficiario del pagamento"), 6))
            return false;
        if (!blank(d.iban)) {
            static const QRegularExpression pattern(QStringLiteral("^[A-Z]{2}[0-9]{2}[A-Z0-9]{11,30}$"));
            const QString iban = upperAZ(trimmed(d.iban.text));
            if (!pattern.match(iban).hasMatch() || !ControllaIban(iban))
                return fail(u8("Attenzione: l'IBAN indicato non è corretto."), d.iban, 6);
        }
    }
    return true;
}

bool Checker::transmitter() {
    const QString code = trimmed(inv_.codFiscTra.text);
    if (inv_.codFiscTra.text.size() < 11 || !taxCodeOk(code))
        return fail(u8("Attenzione: il codice fiscale del soggetto trasmittente non è corretto."), inv_.codFiscTra, 0);
    const QString number = trimmed(inv_.progressivo.text);
    bool alnum = number.size() == 5;
    for (QChar c : number)
        if (!(c.unicode() < 128 && c.isLetterOrNumber())) alnum = false;
    if (inv_.progressivo.text.size() < 5 || !alnum)
        return fail(u8("Attenzione: il Progressivo invio deve essere composto da 5 caratteri alfanumerici."),
                    inv_.progressivo, 0);
    return true;
}

CheckResult Checker::run() {
    if (!readable()) return r_;
    r_.summary = builder_.summary();
    const bool passed = header() && issuer() && customer() && lines();
    r_.summary = builder_.summary();
    if (!passed) return r_;
    builder_.finish(mode_ == CheckMode::SummaryCommand);
    r_.summary = builder_.summary();
    if (mode_ == CheckMode::SummaryCommand) {
        r_.ok = true;
        return r_;
    }
    if (!summaryRows() || !otherData() || !transmitter()) return r_;
    r_.ok = true;
    r_.message = checkSuccessText();
    return r_;
}

CheckResult Checker::runBeforeWriting() {
    if (!header() || !transmitter()) return r_;
    r_.ok = true;
    return r_;
}

}  // namespace

LineVatProblem lineVatProblem(const InvoiceLine& line, const VatRates& rates) {
    const LineVat where = classifyLine(line, rates);
    const int k = line.number;
    switch (where.kind) {
    case LineVat::Rate:
        if (!schemaAmount(line.percIva.text, AmountKind::Rate))
            return {u8("Attenzione: l'aliquota IVA della linea %1 non è valida.").arg(k), line.percIva.id};
        return {};
    case LineVat::Nature:
        return {};
    case LineVat::Neither:
        return {
            u8("Attenzione: è obbligatorio indicare la natura della non imponibilità per i beni e servizi a cui non "
               "si applica l'IVA."),
            line.esenz.id};
    case LineVat::Both:
        return {u8("Attenzione: la linea %1 indica sia l'aliquota IVA sia la natura della non imponibilità: indicarne "
                   "una sola.")
                    .arg(k),
                line.percIva.id};
    case LineVat::ZeroRate:
        return {u8("Attenzione: la linea %1 ha l'aliquota IVA zero: cancellarla e indicare la natura della non "
                   "imponibilità.")
                    .arg(k),
                line.percIva.id};
    case LineVat::UnknownRate:
        return {u8("Attenzione: l'aliquota IVA della linea %1 non corrisponde a nessuna delle aliquote IVA impostate.")
                    .arg(k),
                line.percIva.id};
    case LineVat::BadNature:
        return {u8("Attenzione: la natura della non imponibilità della linea %1 non è valida.").arg(k), line.esenz.id};
    case LineVat::UnreadableRate:
        return {unreadableMessage(u8("% IVA"), k, line.percIva.text), line.percIva.id};
    }
    return {};
}

QString checkSuccessText() {
    return u8("Controllo dati completato con successo.\n\r\n\rE' ora possibile creare il file XML.");
}

QString checkSuccessSaveFirstText(bool recipientCodeWritten) {
    QString text = u8("Controllo dati completato con successo.\n\r\n\r");
    if (recipientCodeWritten)
        text +=
            u8("Il controllo dei dati ha scritto il codice \"0000000\" nel campo del Codice Destinatario, come "
               "richiesto per il recapito tramite PEC.\n\r\n\r");
    return text + u8("Per creare il file XML salvare prima la fattura in archivio, poi premere \"Crea file XML\".");
}

QString checkButtonHint() { return u8("Controlla di aver inserito tutti i dati richiesti nei campi di testo."); }

CheckResult checkInvoice(const InvoiceData& invoice, const VatRates& rates, CheckMode mode) {
    return Checker(invoice, rates, mode).run();
}

CheckResult checkBeforeWriting(const InvoiceData& invoice) {
    static const VatRates rates;
    return Checker(invoice, rates, CheckMode::DataCheck).runBeforeWriting();
}

}  // namespace kv::einvoice
