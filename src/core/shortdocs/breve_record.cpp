#include "shortdocs/breve_record.h"

#include "common/program_folder.h"
#include "common/text.h"

namespace kv {

namespace {

struct Named {
    const char* name;
    int capacity;
};

// Number, date, issuer, customer and conditions: the same in both records.
constexpr Named kHeader[] = {
    {"NumFatt", 30},    {"Data", 20},       {"Ditta", 50},          {"ViaDitta", 50},     {"CapDitta", 12},
    {"CittaDitta", 50}, {"ProvDitta", 2},   {"IvaDitta", 30},       {"CodFiscDitta", 30}, {"Libero01", 50},
    {"Libero02", 50},   {"Cliente", 50},    {"ViaCliente", 50},     {"CapCliente", 12},   {"CittaCliente", 50},
    {"ProvCliente", 2}, {"IvaCliente", 30}, {"CodFiscCliente", 30}, {"Riferimenti", 50},  {"Pagamento", 50},
    {"Banca", 50},      {"Iban", 50},
};
static_assert(sizeof(kHeader) / sizeof(kHeader[0]) == kBreveCommonHeaderFields, "22 common header fields");

struct Block {
    const char* field;
    int capacity;
    const char* caption;
};

constexpr Block kVehicle[] = {
    {"Veicolo", 50, "Tipo veicolo:"},
    {"Marca", 50, "Marca e modello:"},
    {"Colore", 50, "Telaio:"},
    {"Immatricolazione", 30, "Data immatricolazione:"},
    {"Alimentazione", 50, "Alimentazione:"},
    {"Targa", 30, "Targa:"},
};

constexpr Block kTransport[] = {
    {"Vettore", 50, "Vettore:"},
    {"Destinazione", 50, "Destinazione merce:"},
    {"Causale", 50, "Causale del trasporto:"},
    {"Aspetto", 50, "Aspetto esteriore dei beni:"},
    {"OraPartenza", 50, "Ora e data inizio trasporto:"},
    {"OraConsegna", 50, "Ora e data consegna:"},
    {"Porto", 30, "Porto:"},
};

constexpr Named kColumns[] = {
    {"Quant", 6}, {"Codice", 20}, {"Desc", 55}, {"Prezzo", 10}, {"PercSconto", 6}, {"Importo", 10}, {"Es", 2},
};

constexpr Named kTail[] = {
    {"TotImponibile", 10}, {"PercIva", 10},    {"TotImposta", 10}, {"TotIva", 10},
    {"TotEsente", 10},     {"TotFattura", 10}, {"Note", 250},      {"Saldata", 2},
};

RecordLayout makeLayout(BreveKind kind) {
    RecordLayout r;
    for (const Named& h : kHeader) r.field(QLatin1String(h.name), h.capacity);
    if (kind == BreveKind::Preventivo)
        for (const Block& b : kVehicle) r.field(QLatin1String(b.field), b.capacity);
    else
        for (const Block& b : kTransport) r.field(QLatin1String(b.field), b.capacity);
    for (const Named& c : kColumns) r.columns(QLatin1String(c.name), kBreveLines, c.capacity);
    for (const Named& t : kTail) r.field(QLatin1String(t.name), t.capacity);
    return r;
}

QString u(const char* s) { return QString::fromUtf8(s); }

BreveTwin makeTwin(BreveKind kind) {
    const bool pre = kind == BreveKind::Preventivo;
    BreveTwin t;
    t.kind = kind;
    QString whose;  // how the save's messages name the document
    if (pre) {
        t.formClass = QStringLiteral("TfrmPreventiviBrevi");
        t.caption = QStringLiteral(" Kavelto 9.0 - Archivio Preventivi");
        t.archiveFile = QStringLiteral("Preventivi_30_Voci.pro");
        t.recordSize = kPreventivoBreveRecordSize;
        t.token = QStringLiteral("preventivi_pb");
        t.numberingSection = QStringLiteral("Numerazione Preventivi Brevi");
        t.numberingCaption = QStringLiteral(" Impostazione inizio numerazione preventivi");
        t.numberLimit = 30;
        t.dateLimit = 20;
        t.dateReadOnly = false;
        t.grandTotalCaption = QStringLiteral("TOTALE PREVENTIVO:");
        t.saldataCaption = QStringLiteral("In sospeso");
        t.singular = QStringLiteral("preventivo");
        whose = QStringLiteral("del preventivo");
        t.blockDialogClass = QStringLiteral("TfrmDatiVeicolo_PB");
        t.blockDialogCaption = QStringLiteral(" Dati veicolo");
        t.blockButton = QStringLiteral("Dati veicolo");
        t.blockToken = QStringLiteral("preventivi_pb");
        for (const Block& b : kVehicle)
            t.block.append({QLatin1String(b.field), QStringLiteral("mem") + QLatin1String(b.field), u(b.caption)});
    } else {
        t.formClass = QStringLiteral("TfrmDDTBrevi");
        t.caption = QStringLiteral(" Kavelto 9.0 - Archivio Documenti di Trasporto");
        t.archiveFile = QStringLiteral("DDT_30_Voci.pro");
        t.recordSize = kDDTBreveRecordSize;
        t.token = QStringLiteral("ddt_pb");
        t.numberingSection = QStringLiteral("Numerazione DDT Brevi");
        t.numberingCaption = QStringLiteral(" Impostazione inizio numerazione DDT");
        t.numberLimit = 10;
        t.dateLimit = 10;
        t.dateReadOnly = true;
        t.grandTotalCaption = QStringLiteral("TOTALE DDT:");
        t.saldataCaption = QStringLiteral("Consegnato");
        t.singular = QStringLiteral("Documento di Trasporto");
        whose = QStringLiteral("del Documento di Trasporto");
        t.blockDialogClass = QStringLiteral("TfrmDatiTrasporto_PB");
        t.blockDialogCaption = QStringLiteral(" Dati trasporto");
        t.blockButton = QStringLiteral("Dati trasporto");
        t.blockToken = QStringLiteral("ddt");
        for (const Block& b : kTransport)
            t.block.append({QLatin1String(b.field), QStringLiteral("mem") + QLatin1String(b.field), u(b.caption)});
    }
    using R = BreveRequired;
    t.required = {
        {QStringLiteral("txtCliente"), R::NotBlank,
         u("Attenzione: per salvare la scheda \u00e8 necessario indicare il nome o la ragione sociale del cliente.")},
        {QStringLiteral("txtNumFatt"), R::NotBlank,
         u("Attenzione: per salvare la scheda \u00e8 necessario indicare il numero %1.").arg(whose)},
        {QStringLiteral("txtData"), R::NotBlank,
         u("Attenzione: per salvare la scheda \u00e8 necessario indicare la data %1.").arg(whose)},
        {QStringLiteral("txtData"), R::ValidDate,
         u("Attenzione: la data indicata non esiste.\n\r\n\rPer poter salvare la scheda \u00e8 necessario indicare "
           "una data valida nel formato gg/mm/anno.")},
    };
    t.navigationHints = {
        {QStringLiteral("cmdPrimo"), QStringLiteral("Visualizza il primo %1 in archivio.").arg(t.singular)},
        {QStringLiteral("cmdIndietro"), QStringLiteral("Visualizza il %1 precedente in archivio.").arg(t.singular)},
        {QStringLiteral("cmdAvanti"), QStringLiteral("Visualizza il %1 successivo in archivio.").arg(t.singular)},
        {QStringLiteral("cmdUltimo"), QStringLiteral("Visualizza l'ultimo %1 in archivio.").arg(t.singular)},
    };
    return t;
}

}  // namespace

const RecordLayout& breveLayout(BreveKind kind) {
    static const RecordLayout pre = makeLayout(BreveKind::Preventivo);
    static const RecordLayout ddt = makeLayout(BreveKind::DDT);
    return kind == BreveKind::Preventivo ? pre : ddt;
}

const QStringList& breveLineColumns() {
    static const QStringList c = [] {
        QStringList out;
        for (const Named& n : kColumns) out << QLatin1String(n.name);
        return out;
    }();
    return c;
}

QString breveLineField(const QString& column, int line) { return column + RecordLayout::lineNo(line); }

bool isBreveFlagField(const QString& field) {
    if (field == QLatin1String("Saldata")) return true;
    return field.size() == 4 && field.startsWith(QLatin1String("Es")) && field.at(2).isDigit() && field.at(3).isDigit();
}

const QStringList& breveTotalFields() {
    static const QStringList t = {QStringLiteral("TotImponibile"), QStringLiteral("TotImposta"),
                                  QStringLiteral("TotIva"), QStringLiteral("TotEsente"), QStringLiteral("TotFattura")};
    return t;
}

const QList<BreveIssuerKey>& breveIssuerKeys() {
    static const QList<BreveIssuerKey> k = {
        {QStringLiteral("Nome"), QStringLiteral("Ditta")},
        {QStringLiteral("Indirizzo"), QStringLiteral("ViaDitta")},
        {QStringLiteral("CAP"), QStringLiteral("CapDitta")},
        {QStringLiteral("Comune"), QStringLiteral("CittaDitta")},
        {QStringLiteral("Provincia"), QStringLiteral("ProvDitta")},
        {QStringLiteral("Partita IVA"), QStringLiteral("IvaDitta")},
        {QStringLiteral("Codice Fiscale"), QStringLiteral("CodFiscDitta")},
        {QStringLiteral("Campo Libero 1"), QStringLiteral("Libero01")},
        {QStringLiteral("Campo Libero 2"), QStringLiteral("Libero02")},
        {QStringLiteral("Pagamento"), QStringLiteral("Pagamento")},
        {QStringLiteral("Banca Appoggio"), QStringLiteral("Banca")},
        {QStringLiteral("Iban"), QStringLiteral("Iban")},
        {QStringLiteral("Aliquota Iva"), QStringLiteral("PercIva")},
    };
    return k;
}

QString BreveTwin::archivePath() const { return ProgramFolder::file(archiveFile); }

QString BreveTwin::controlName(const QString& field) const {
    if (layout().indexOf(field) < 0) return QString();
    for (const BreveBlockField& b : block)
        if (b.field == field) return b.control;
    if (isBreveFlagField(field)) return QStringLiteral("chk") + field;
    return QStringLiteral("txt") + field;
}

const BreveTwin& breveTwin(BreveKind kind) {
    static const BreveTwin pre = makeTwin(BreveKind::Preventivo);
    static const BreveTwin ddt = makeTwin(BreveKind::DDT);
    return kind == BreveKind::Preventivo ? pre : ddt;
}

QList<QPair<QString, QString>> breveBlockWrites(const BreveTwin& twin, const QString& token,
                                                const std::function<QString(const QString& field)>& edit) {
    QList<QPair<QString, QString>> out;
    if (trimmed(token) != twin.blockToken) return out;
    const RecordLayout& l = twin.layout();
    for (const BreveBlockField& b : twin.block)
        out.append({b.control, trimmed(edit(b.field)).left(l.at(l.require(b.field)).capacity)});
    return out;
}

int brevePageOfLine(int line) { return (line - 1) / kBreveLinesPerPage + 1; }

}  // namespace kv
