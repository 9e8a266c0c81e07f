#include "einvoice/codes/code_tables.h"

#include <algorithm>

#include "common/text.h"
#include "einvoice/codes/code_rows.h"

namespace kv {

namespace {

QList<CodeRow> rows(std::initializer_list<std::pair<const char*, const char*>> list) {
    QList<CodeRow> out;
    for (const auto& r : list) out.append({QString::fromUtf8(r.first), QString::fromUtf8(r.second), false});
    return out;
}

QList<CodeTable> buildTables() {
    QList<CodeTable> t;

    CodeTable tipo;
    tipo.list = CodeList::TipoDocumento;
    tipo.form = QStringLiteral("TfrmImpTipoDocumento");
    tipo.caption = QStringLiteral(" Tabella tipi di documento");
    tipo.banner = QStringLiteral("TIPI DI DOCUMENTO");
    tipo.itemWidth = 1600;
    tipo.codeWidth = 4;
    tipo.rows = rows({
        {"TD01", "Fattura"},
        {"TD02", "Acconto/Anticipo su fattura"},
        {"TD03", "Acconto/Anticipo su parcella"},
        {"TD04", "Nota di credito"},
        {"TD05", "Nota di debito"},
        {"TD06", "Parcella"},
        {"TD16", "Integrazione fattura reverse charge interno"},
        {"TD17", "Integrazione/Autofattura per acquisto servizio dall'estero"},
        {"TD18", "Integrazione per acquisto di beni intracomunitari"},
        {"TD19", "Integrazione/Autofattura per acquisto di beni ex art. 17 c.2 DPR 633/72"},
        {"TD20", "Autofattura per regolarizzazione e integrazione delle fatture"},
        {"TD21", "Autofattura per splafonamento"},
        {"TD22", "Estrazione beni da Deposito IVA"},
        {"TD23", "Estrazione beni da Deposito IVA con versamento dell'IVA"},
        {"TD24", "Fattura differita di cui l'art. 21, comma 4, lett. a)"},
        {"TD25", "Fattura differita di cui l'art. 21, comma 4, terzo periodo lett. b)"},
        // The decree is the VAT decree, DPR 633/72.
        {"TD26", "Cessione di beni ammortizzabili e per passaggi interni (ex art.36 DPR 633/72)"},
        {"TD27", "Fattura per autoconsumo o per cessioni gratuite senza rivalsa"},
        // A document type of the current schema.
        {"TD28", "Acquisti da San Marino con IVA (fattura cartacea)"},
    });
    tipo.targets = {{QStringLiteral("tipodocumento"), QStringLiteral("TipoDocumento"), false}};
    t.append(tipo);

    CodeTable divisa;
    divisa.list = CodeList::Divisa;
    divisa.form = QStringLiteral("TfrmImpDivisa");
    divisa.caption = QStringLiteral(" Tabella tipi di divisa");
    divisa.banner = QStringLiteral("TIPI DI DIVISA");
    divisa.itemWidth = 700;
    divisa.codeWidth = 3;
    divisa.rows = codes::diviseRows();
    divisa.targets = {{QStringLiteral("divisa"), QStringLiteral("Divisa"), false}};
    t.append(divisa);

    CodeTable prov;
    prov.list = CodeList::Provincia;
    prov.form = QStringLiteral("TfrmImpProvince");
    prov.caption = QStringLiteral(" Tabella province italiane");
    prov.banner = QStringLiteral("PROVINCE ITALIANE");
    prov.itemWidth = 700;
    prov.codeWidth = 2;
    prov.rows = codes::provinceRows();
    prov.targets = {{QStringLiteral("provditta"), QStringLiteral("ProvDitta"), false},
                    {QStringLiteral("ufficioditta"), QStringLiteral("UfficioDitta"), false},
                    {QStringLiteral("provcliente"), QStringLiteral("ProvCliente"), true}};
    t.append(prov);

    CodeTable regime;
    regime.list = CodeList::RegimeFiscale;
    regime.form = QStringLiteral("TfrmImpRegimeFiscale");
    regime.caption = QStringLiteral(" Tabella Regimi Fiscali");
    regime.banner = QStringLiteral("REGIMI FISCALI");
    regime.itemWidth = 1600;
    regime.codeWidth = 4;
    regime.rows = rows({
        {"RF01", "Regime Ordinario"},
        {"RF02", "Regime Contribuenti minimi (art. 1, c. 96-117, L. 244/07)"},
        {"RF04", "Regime Agricoltura e attivit\u00e0 connesse a pesca (art. 34 e 34-bis, D.P.R. 633/72)"},
        {"RF05", "Regime Vendita sali e tabacchi (art. 74, c. 1, D.P.R. 633/72)"},
        {"RF06", "Regime Commercio fiammiferi (art. 74, c. 1, D.P.R. 633/72)"},
        {"RF07", "Regime Editoria (art. 74, c. 1, D.P.R. 633/72)"},
        {"RF08", "Regime Gestione servizi telefonia pubblica (art. 74, c. 1, D.P.R. 633/72)"},
        {"RF09", "Regime Rivendita documenti di trasporto pubblico e di sosta (art. 74, c. 1, D.P.R. 633/72)"},
        {"RF10",
         "Regime Intrattenimenti, giochi e altre attivit\u00e0 di cui alla tariffa allegata al D.P.R. 640/72 "
         "(art. 74, c. 6, D.P.R. 633/72)"},
        {"RF11", "Regime Agenzia viaggi e turismo (art. 74-ter, D.P.R. 633/72)"},
        {"RF12", "Regime Agriturismo (art. 5, c. 2, L. 413/91)"},
        {"RF13", "Regime Vendite a domicilio (art. 25-bis, c. 6, D.P.R. 600/73)"},
        {"RF14", "Regime Rivendita beni usati, oggetti d'arte, d'antiquariato o da collezione (art. 36, D.L. 41/95)"},
        {"RF15",
         "Regime Agenzie di vendite all'asta di oggetti d'arte, antiquariato o da collezione (art. 40-bis, "
         "D.L. 41/95)"},
        {"RF16", "IVA per cassa P.A. (art. 6, c. 5, D.P.R. 633/1972)"},
        {"RF17", "IVA per cassa (art. 32-bis, D.L. 83/2012)"},
        {"RF18", "Altro"},
        {"RF19", "Regime forfettario"},
    });
    regime.targets = {{QStringLiteral("regimefiscaleditta"), QStringLiteral("RegimeFiscaleDitta"), false}};
    t.append(regime);

    CodeTable stato;
    stato.list = CodeList::StatoLiquidazione;
    stato.form = QStringLiteral("TfrmImpStatoLiquidazione");
    stato.caption = QStringLiteral(" Tabella Stati Liquidazione");
    stato.banner = QStringLiteral("STATI LIQUIDAZIONE");
    stato.itemWidth = 1600;
    stato.codeWidth = 2;
    stato.rows = rows({
        {"LS", "La societ\u00e0 \u00e8 in stato di liquidazione"},
        {"LN", "La societ\u00e0 NON \u00e8 in stato di liquidazione"},
    });
    stato.targets = {{QStringLiteral("statoliquidazioneditta"), QStringLiteral("StatoLiquidazioneDitta"), false}};
    t.append(stato);

    CodeTable paese;
    paese.list = CodeList::Paese;
    paese.form = QStringLiteral("TfrmImpPaese");
    paese.caption = QStringLiteral(" Tabella Paesi del mondo");
    paese.banner = QStringLiteral("PAESI DEL MONDO");
    paese.itemWidth = 700;
    paese.codeWidth = 2;
    paese.rows = codes::paesiRows();
    paese.targets = {{QStringLiteral("paesecliente"), QStringLiteral("PaeseCliente"), false},
                     {QStringLiteral("nazionecliente"), QStringLiteral("NazioneCliente"), false}};
    t.append(paese);

    CodeTable condizioni;
    condizioni.list = CodeList::CondizioniPagamento;
    condizioni.form = QStringLiteral("TfrmImpCondizioniPagamento");
    condizioni.caption = QStringLiteral(" Tabella condizioni di pagamento");
    condizioni.banner = QStringLiteral("CONDIZIONI PAGAMENTO");
    condizioni.itemWidth = 1600;
    condizioni.codeWidth = 4;
    condizioni.rows = rows({
        {"TP01", "Pagamento a rate"},
        {"TP02", "Pagamento completo"},
        {"TP03", "Anticipo"},
    });
    condizioni.targets = {{QStringLiteral("condizionipagamento"), QStringLiteral("CondizioniPagamento"), false}};
    t.append(condizioni);

    CodeTable modalita;
    modalita.list = CodeList::ModalitaPagamento;
    modalita.form = QStringLiteral("TfrmImpModalitaPagamento");
    modalita.caption = QString::fromUtf8(" Tabella modalit\u00e0 di pagamento");
    modalita.banner = QStringLiteral("MODALITA' PAGAMENTO");
    modalita.itemWidth = 1500;
    modalita.codeWidth = 4;
    modalita.rows = rows({
        {"MP01", "Contanti"},
        {"MP02", "Assegno"},
        {"MP03", "Assegno circolare"},
        {"MP04", "Contanti presso Tesoreria"},
        {"MP05", "Bonifico"},
        {"MP06", "Vaglia cambiario"},
        {"MP07", "Bollettino bancario"},
        {"MP08", "Carta di pagamento"},
        {"MP09", "RID"},
        {"MP10", "RID utenze"},
        {"MP11", "RID veloce"},
        {"MP12", "RIBA"},
        {"MP13", "MAV"},
        {"MP14", "Quietanza erario"},
        {"MP15", "Giroconto su conti di contabilit\u00e0 speciale"},
        {"MP16", "Domiciliazione bancaria"},
        {"MP17", "Domiciliazione postale"},
        {"MP18", "Bollettino di c/c postale"},
        {"MP19", "SEPA Direct Debit"},
        {"MP20", "SEPA Direct Debit CORE"},
        {"MP21", "SEPA Direct Debit B2B"},
        {"MP22", "Trattenuta su somme gi\u00e0 riscosse"},
        {"MP23", "PagoPA"},
    });
    modalita.targets = {{QStringLiteral("modalitapagamento"), QStringLiteral("ModalitaPagamento"), false}};
    t.append(modalita);

    CodeTable socio;
    socio.list = CodeList::SocioUnico;
    socio.form = QStringLiteral("TfrmImpSocioUnico");
    socio.caption = QStringLiteral(" Tabella Socio Unico");
    socio.banner = QStringLiteral("SOCIO UNICO");
    socio.itemWidth = 1200;
    socio.codeWidth = 2;
    socio.rows = rows({
        {"SU", "Socio unico"},
        {"SM", "Pi\u00f9 soci"},
    });
    socio.targets = {{QStringLiteral("sociounico"), QStringLiteral("SocioUnico"), false}};
    t.append(socio);

    // The natures of lines without VAT. A pick writes the code alone into the
    // line's nature field and empties its rate; the three forms with 50 lines each
    // have a member of their own with their own tokens.
    CodeTable natura;
    natura.list = CodeList::Natura;
    natura.form = QStringLiteral("TfrmImpEsenzioneIva");
    natura.caption = QString::fromUtf8(" Tabella natura non imponibilit\u00e0 IVA");
    natura.banner = QString::fromUtf8("NATURA NON IMPONIBILIT\u00c0 IVA");
    natura.itemWidth = 700;
    natura.codeWidth = 4;
    natura.rows = rows({
        {"N1", "Escluse ex art. 15"},
        {"N2.1", "Non soggette ad IVA ai sensi degli artt. da 7 a 7-septies del DPR 633/72"},
        {"N2.2", "Non soggette - Altri casi"},
        {"N3.1", "Non imponibili \u2013 Esportazioni"},
        {"N3.2", "Non imponibili \u2013 Cessioni intracomunitarie"},
        {"N3.3", "Non imponibili \u2013 Cessioni verso San Marino"},
        {"N3.4", "Non imponibili \u2013 Operazioni assimilate alle cessioni all'esportazione"},
        {"N3.5", "Non imponibili \u2013 A seguito di dichiarazioni d'intento"},
        {"N3.6", "Non imponibili \u2013 Altre operazioni che non concorrono alla formazione del plafond"},
        {"N4", "Esenti"},
        {"N5", "Regime del margine / IVA non esposta in fattura"},
        {"N6.1", "Inversione contabile \u2013 Cessione di rottami e altri materiali di recupero"},
        {"N6.2", "Inversione contabile \u2013 Cessione di oro e argento puro"},
        {"N6.3", "Inversione contabile \u2013 Subappalto nel settore edile"},
        {"N6.4", "Inversione contabile \u2013 Cessione di fabbricati"},
        {"N6.5", "Inversione contabile \u2013 Cessione di telefoni cellulari"},
        {"N6.6", "Inversione contabile \u2013 Cessione di prodotti elettronici"},
        {"N6.7", "Inversione contabile \u2013 Prestazioni comparto edile e settori connessi"},
        {"N6.8", "Inversione contabile \u2013 Operazioni settore energetico"},
        {"N6.9", "Inversione contabile \u2013 Altri casi"},
        {"N7", "IVA assolta in altro stato UE (vendite a distanza)"},
    });
    t.append(natura);

    for (CodeTable& table : t) table.printTitle = table.caption.mid(1);
    return t;
}

const QList<CodeTable>& tables() {
    static const QList<CodeTable> t = buildTables();
    return t;
}

}  // namespace

QString CodeTable::rowText(const CodeRow& row) const {
    return row.code.leftJustified(codeWidth, QLatin1Char(' ')) + QStringLiteral(" - ") + row.description;
}

QStringList CodeTable::rowTexts() const {
    QStringList out;
    for (const CodeRow& r : rows) out << rowText(r);
    return out;
}

QStringList CodeTable::sortedRowTexts() const {
    QStringList out = rowTexts();
    std::stable_sort(out.begin(), out.end(), sortedListLess);
    return out;
}

const CodeRow* CodeTable::find(const QString& code) const {
    const QString c = trimmed(code);
    for (const CodeRow& r : rows)
        if (r.code == c) return &r;
    return nullptr;
}

bool CodeTable::inUse(const QString& code) const {
    const CodeRow* r = find(code);
    return r && !r->historical;
}

const CodeTarget* CodeTable::target(const QString& token) const {
    const QString t = trimmed(token);
    for (const CodeTarget& c : targets)
        if (c.token == t) return &c;
    return nullptr;
}

QString CodeTable::pickedValue(const CodeTarget& target, const QString& rowText) {
    const QString row = trimmed(rowText);
    return target.codeOnly ? leadingCode(row) : row;
}

const CodeTable& codeTable(CodeList list) {
    for (const CodeTable& t : tables())
        if (t.list == list) return t;
    return tables().first();
}

const QList<CodeList>& codeLists() {
    static const QList<CodeList> l = {
        CodeList::TipoDocumento,     CodeList::Divisa, CodeList::Provincia,           CodeList::RegimeFiscale,
        CodeList::StatoLiquidazione, CodeList::Paese,  CodeList::CondizioniPagamento, CodeList::ModalitaPagamento,
        CodeList::SocioUnico,        CodeList::Natura};
    return l;
}

QString leadingCode(const QString& text) {
    const QString t = trimmed(text);
    const int blank = t.indexOf(QLatin1Char(' '));
    return blank < 0 ? t : t.left(blank);
}

}  // namespace kv
