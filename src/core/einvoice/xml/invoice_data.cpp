#include "einvoice/xml/invoice_data.h"

namespace kv::einvoice {

const std::array<QString, kNatureCodes>& natureCodes() {
    static const std::array<QString, kNatureCodes> codes{
        QStringLiteral("N1"),   QStringLiteral("N2.1"), QStringLiteral("N2.2"), QStringLiteral("N3.1"),
        QStringLiteral("N3.2"), QStringLiteral("N3.3"), QStringLiteral("N3.4"), QStringLiteral("N3.5"),
        QStringLiteral("N3.6"), QStringLiteral("N4"),   QStringLiteral("N5"),   QStringLiteral("N6.1"),
        QStringLiteral("N6.2"), QStringLiteral("N6.3"), QStringLiteral("N6.4"), QStringLiteral("N6.5"),
        QStringLiteral("N6.6"), QStringLiteral("N6.7"), QStringLiteral("N6.8"), QStringLiteral("N6.9"),
        QStringLiteral("N7")};
    return codes;
}

QString natureSuffix(int natureIndex) {
    QString s = natureCodes().at(natureIndex);
    s.remove(QLatin1Char('.'));
    return s.rightJustified(4, QLatin1Char('0'));
}

int natureIndex(const QString& code) {
    const auto& codes = natureCodes();
    for (int i = 0; i < kNatureCodes; ++i)
        if (codes[i] == code) return i;
    return -1;
}

InvoiceLine::InvoiceLine(int n) : number(n) {
    const QString nn = QString::number(n).rightJustified(2, QLatin1Char('0'));
    quant.id = QStringLiteral("txtQuant") + nn;
    descBene.id = QStringLiteral("txtDescBene") + nn;
    prezzoUni.id = QStringLiteral("txtPrezzoUni") + nn;
    percSconto.id = QStringLiteral("txtPercSconto") + nn;
    imponibile.id = QStringLiteral("txtImponibile") + nn;
    percIva.id = QStringLiteral("txtPercIva") + nn;
    esenz.id = QStringLiteral("txtEsenz") + nn;
    prezzoTot.id = QStringLiteral("txtPrezzoTot") + nn;
}

InvoiceData::InvoiceData() {
    for (int i = 0; i < kInvoiceLines; ++i) lines[i] = InvoiceLine(i + 1);
    for (int j = 0; j < 3; ++j) {
        const QString nn = QStringLiteral("0") + QString::number(j + 1);
        repEsigibilita[j].id = QStringLiteral("RepEsigibilita") + nn;
        repRifeAliquota[j].id = QStringLiteral("RepRife") + nn;
    }
    for (int k = 0; k < kNatureCodes; ++k) repRifeNatura[k].id = QStringLiteral("RepRife") + natureSuffix(k);
}

void InvoiceData::forEachField(const std::function<void(Field&)>& f) {
    for (Field* p : {&tipoDocumento,
                     &numero,
                     &data,
                     &divisa,
                     &denominazioneDitta,
                     &cognomeDitta,
                     &nomeDitta,
                     &idCodiceDitta,
                     &codFiscDitta,
                     &regimeFiscaleDitta,
                     &indirizzoDitta,
                     &comuneDitta,
                     &capDitta,
                     &provDitta,
                     &telefonoDitta,
                     &emailDitta,
                     &ufficioDitta,
                     &numeroREADitta,
                     &capitaleSociale,
                     &socioUnico,
                     &statoLiquidazioneDitta,
                     &denominazioneCliente,
                     &cognomeCliente,
                     &nomeCliente,
                     &idCodiceCliente,
                     &codFiscCliente,
                     &paeseCliente,
                     &codiceDest,
                     &pecDest,
                     &indirizzoCliente,
                     &comuneCliente,
                     &capCliente,
                     &provCliente,
                     &nazioneCliente})
        f(*p);
    for (InvoiceLine& l : lines)
        for (Field* p :
             {&l.quant, &l.descBene, &l.prezzoUni, &l.percSconto, &l.imponibile, &l.percIva, &l.esenz, &l.prezzoTot})
            f(*p);
    f(totFattura);
    for (Field& x : repEsigibilita) f(x);
    for (Field& x : repRifeAliquota) f(x);
    for (Field& x : repRifeNatura) f(x);
    for (Field* p : {&codFiscTra, &progressivo, &causale, &importoBollo, &beneficiario, &condizioniPagamento,
                     &modalitaPagamento, &importoPagamento, &iban, &numeroDDT, &dataDDT, &annotazioni})
        f(*p);
}

}  // namespace kv::einvoice
