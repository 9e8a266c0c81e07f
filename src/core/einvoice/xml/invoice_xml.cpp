#include "einvoice/xml/invoice_xml.h"

#include <QDir>
#include <QFileInfo>

#include "common/save_file.h"
#include "common/text.h"
#include "einvoice/xml/xml_values.h"

namespace kv::einvoice {

namespace {

const char kDeclaration[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
    "<p:FatturaElettronica xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\" "
    "xmlns:p=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2\" versione=\"FPR12\">";

bool blank(const Field& f) { return trimmed(f.text).isEmpty(); }

class Writer {
public:
    Writer(const InvoiceData& inv, const VatSummary& s) : d_(inv), s_(s) {}
    QByteArray run();

private:
    void open(const char* name) { out_ += QLatin1Char('<') + QLatin1String(name) + QLatin1Char('>'); }
    void close(const char* name) { out_ += QLatin1String("</") + QLatin1String(name) + QLatin1Char('>'); }
    void element(const char* name, const QString& value) {
        open(name);
        out_ += escapeXml(value);
        close(name);
    }
    void latin(const char* name, const Field& f, bool ampersandAsE = false) {
        element(name, xmlText(f.text, TextKind::Latin, ampersandAsE).value);
    }
    void basic(const char* name, const Field& f) { element(name, xmlText(f.text, TextKind::BasicLatin).value); }
    void any(const char* name, const QString& text) { element(name, xmlText(text, TextKind::Any).value); }
    void code(const char* name, const Field& f, int n) { any(name, codeCut(f.text, n)); }
    void amount(const char* name, const QString& text, AmountKind kind) {
        QString v;
        if (!schemaAmount(text, kind, &v)) v = plainAmount(text);
        any(name, v);
    }
    void date(const char* name, const Field& f) {
        QString v;
        if (!schemaDate(f.text, &v)) v = plainDate(f.text);
        any(name, v);
    }

    void header();
    void general();
    void lines();
    void summary();
    void payment();

    const InvoiceData& d_;
    const VatSummary& s_;
    QString out_;
};

void Writer::header() {
    open("FatturaElettronicaHeader");
    open("DatiTrasmissione");
    open("IdTrasmittente");
    element("IdPaese", QStringLiteral("IT"));
    any("IdCodice", d_.codFiscTra.text);
    close("IdTrasmittente");
    basic("ProgressivoInvio", d_.progressivo);
    element("FormatoTrasmissione", QStringLiteral("FPR12"));
    if (d_.chkCodiceDest.on) {
        any("CodiceDestinatario", d_.codiceDest.text);
    } else {
        element("CodiceDestinatario", QStringLiteral("0000000"));
        any("PECDestinatario", d_.pecDest.text);
    }
    close("DatiTrasmissione");

    open("CedentePrestatore");
    open("DatiAnagrafici");
    open("IdFiscaleIVA");
    element("IdPaese", QStringLiteral("IT"));
    any("IdCodice", d_.idCodiceDitta.text);
    close("IdFiscaleIVA");
    any("CodiceFiscale", d_.codFiscDitta.text);
    open("Anagrafica");
    if (d_.optDenominazioneDitta.on) {
        latin("Denominazione", d_.denominazioneDitta, true);
    } else {
        latin("Nome", d_.nomeDitta);
        latin("Cognome", d_.cognomeDitta);
    }
    close("Anagrafica");
    code("RegimeFiscale", d_.regimeFiscaleDitta, 4);
    close("DatiAnagrafici");
    open("Sede");
    latin("Indirizzo", d_.indirizzoDitta);
    any("CAP", d_.capDitta.text);
    latin("Comune", d_.comuneDitta);
    code("Provincia", d_.provDitta, 2);
    element("Nazione", QStringLiteral("IT"));
    close("Sede");
    if (!blank(d_.ufficioDitta)) {
        open("IscrizioneREA");
        code("Ufficio", d_.ufficioDitta, 2);
        basic("NumeroREA", d_.numeroREADitta);
        if (!blank(d_.capitaleSociale)) amount("CapitaleSociale", d_.capitaleSociale.text, AmountKind::Amount2);
        if (!blank(d_.socioUnico)) code("SocioUnico", d_.socioUnico, 2);
        code("StatoLiquidazione", d_.statoLiquidazioneDitta, 2);
        close("IscrizioneREA");
    }
    if (!blank(d_.telefonoDitta) || !blank(d_.emailDitta)) {
        open("Contatti");
        if (!blank(d_.telefonoDitta)) basic("Telefono", d_.telefonoDitta);
        if (!blank(d_.emailDitta)) any("Email", d_.emailDitta.text);
        close("Contatti");
    }
    close("CedentePrestatore");

    open("CessionarioCommittente");
    open("DatiAnagrafici");
    if (!blank(d_.idCodiceCliente)) {
        open("IdFiscaleIVA");
        code("IdPaese", d_.paeseCliente, 2);
        any("IdCodice", d_.idCodiceCliente.text);
        close("IdFiscaleIVA");
    }
    if (!blank(d_.codFiscCliente)) any("CodiceFiscale", d_.codFiscCliente.text);
    open("Anagrafica");
    if (d_.chkDenominazioneCliente.on) {
        latin("Denominazione", d_.denominazioneCliente, true);
    } else {
        latin("Nome", d_.nomeCliente);
        latin("Cognome", d_.cognomeCliente);
    }
    close("Anagrafica");
    close("DatiAnagrafici");
    open("Sede");
    latin("Indirizzo", d_.indirizzoCliente);
    any("CAP", d_.capCliente.text);
    latin("Comune", d_.comuneCliente);
    if (!blank(d_.provCliente)) any("Provincia", d_.provCliente.text);
    code("Nazione", d_.nazioneCliente, 2);
    close("Sede");
    close("CessionarioCommittente");
    close("FatturaElettronicaHeader");
}

void Writer::general() {
    open("DatiGenerali");
    open("DatiGeneraliDocumento");
    code("TipoDocumento", d_.tipoDocumento, 4);
    code("Divisa", d_.divisa, 3);
    date("Data", d_.data);
    basic("Numero", d_.numero);
    if (!blank(d_.importoBollo)) {
        open("DatiBollo");
        element("BolloVirtuale", QStringLiteral("SI"));
        amount("ImportoBollo", d_.importoBollo.text, AmountKind::Amount2);
        close("DatiBollo");
    }
    amount("ImportoTotaleDocumento", d_.totFattura.text, AmountKind::Amount2);
    if (!blank(d_.causale)) latin("Causale", d_.causale);
    close("DatiGeneraliDocumento");
    if (!blank(d_.numeroDDT) && !blank(d_.dataDDT)) {
        open("DatiDDT");
        basic("NumeroDDT", d_.numeroDDT);
        date("DataDDT", d_.dataDDT);
        close("DatiDDT");
    }
    close("DatiGenerali");
}

void Writer::lines() {
    int number = 0;
    for (int k : usedLines(d_)) {
        const InvoiceLine& l = d_.line(k);
        open("DettaglioLinee");
        element("NumeroLinea", QString::number(++number));
        latin("Descrizione", l.descBene);
        amount("Quantita", l.quant.text, AmountKind::Quantity);
        amount("PrezzoUnitario", l.prezzoUni.text, AmountKind::Amount8);
        if (!blank(l.percSconto)) {
            open("ScontoMaggiorazione");
            element("Tipo", QStringLiteral("SC"));
            amount("Percentuale", l.percSconto.text, AmountKind::Rate);
            close("ScontoMaggiorazione");
        }
        amount("PrezzoTotale", l.imponibile.text, AmountKind::Amount8);
        if (!blank(l.percIva)) {
            amount("AliquotaIVA", l.percIva.text, AmountKind::Rate);
        } else {
            element("AliquotaIVA", QStringLiteral("0.00"));
            any("Natura", l.esenz.text);
        }
        close("DettaglioLinee");
    }
}

void Writer::summary() {
    for (int j = 0; j < 3; ++j) {
        const VatSummaryRate& r = s_.rates[j];
        if (r.lines == 0) continue;
        open("DatiRiepilogo");
        amount("AliquotaIVA", r.rate, AmountKind::Rate);
        amount("ImponibileImporto", r.taxable, AmountKind::Amount2);
        amount("Imposta", r.tax, AmountKind::Amount2);
        if (!blank(d_.repEsigibilita[j])) code("EsigibilitaIVA", d_.repEsigibilita[j], 1);
        if (!blank(d_.repRifeAliquota[j])) latin("RiferimentoNormativo", d_.repRifeAliquota[j]);
        close("DatiRiepilogo");
    }
    for (int k = 0; k < kNatureCodes; ++k) {
        const VatSummaryNature& n = s_.natures[k];
        if (n.lines == 0) continue;
        open("DatiRiepilogo");
        element("AliquotaIVA", QStringLiteral("0.00"));
        element("Natura", n.code);
        amount("ImponibileImporto", n.taxable, AmountKind::Amount2);
        element("Imposta", QStringLiteral("0.00"));
        if (!blank(d_.repRifeNatura[k])) latin("RiferimentoNormativo", d_.repRifeNatura[k]);
        close("DatiRiepilogo");
    }
}

void Writer::payment() {
    if (blank(d_.condizioniPagamento) || blank(d_.modalitaPagamento) || blank(d_.importoPagamento)) return;
    open("DatiPagamento");
    code("CondizioniPagamento", d_.condizioniPagamento, 4);
    open("DettaglioPagamento");
    if (!blank(d_.beneficiario)) latin("Beneficiario", d_.beneficiario);
    code("ModalitaPagamento", d_.modalitaPagamento, 4);
    amount("ImportoPagamento", d_.importoPagamento.text, AmountKind::Amount2);
    if (!blank(d_.iban)) any("IBAN", upperAZ(trimmed(d_.iban.text)));
    close("DettaglioPagamento");
    close("DatiPagamento");
}

QByteArray Writer::run() {
    out_ = QLatin1String(kDeclaration);
    header();
    open("FatturaElettronicaBody");
    general();
    open("DatiBeniServizi");
    lines();
    summary();
    close("DatiBeniServizi");
    payment();
    out_ += QLatin1String("</FatturaElettronicaBody></p:FatturaElettronica>");
    return out_.toUtf8();
}

QString lettersAndDigits(const QString& text) {
    QString out;
    for (QChar c : trimmed(text))
        if (c.unicode() < 128 && c.isLetterOrNumber()) out.append(c);
    return out;
}

}  // namespace

QByteArray writeInvoiceXml(const InvoiceData& invoice, const VatSummary& summary) {
    return Writer(invoice, summary).run();
}

QString invoiceFileName(const InvoiceData& invoice) {
    return QStringLiteral("IT") + lettersAndDigits(invoice.codFiscTra.text) + QLatin1Char('_') +
           lettersAndDigits(invoice.progressivo.text) + QStringLiteral(".xml");
}

QString xmlSavedText(const QString& path) {
    // The file by its path as it is, without "." or ".." steps.
    return QString::fromUtf8("Il file XML della fattura elettronica \u00e8 stato creato:\n\r\n\r%1")
        .arg(QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(path).absoluteFilePath())));
}

QString xmlFailedText(const QString& path) {
    return saveFailedText(QString::fromUtf8("Attenzione: non \u00e8 stato possibile creare il file XML \"%1\".")
                              .arg(QFileInfo(path).fileName()),
                          path);
}

bool saveInvoiceXmlFile(const QString& path, const QByteArray& xml, QString* error) {
    if (saveWholeFile(path, xml)) return true;
    if (error) *error = xmlFailedText(path);
    return false;
}

}  // namespace kv::einvoice
