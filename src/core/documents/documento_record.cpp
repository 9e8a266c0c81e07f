#include "documents/documento_record.h"

#include "common/program_folder.h"
#include "dialogs/settings_files.h"

namespace kv {

namespace {

struct Named {
    const char* name;
    int capacity;
};

// The line columns, stored one after the other, fifty fields each.
constexpr Named kColumns[] = {
    {"Quant", 8},       {"DescBene", 250}, {"PrezzoUni", 15}, {"PercSconto", 8},
    {"Imponibile", 15}, {"PercIva", 5},    {"Esenz", 4},      {"PrezzoTot", 15},
};

constexpr const char* kTotals[] = {"AllImponibile", "AllImposta", "TotFattura"};

// One header field: its capacity, and the control and caption of each form (the
// estimate's null where it is the transport document's).
struct Head {
    const char* field;
    int capacity;
    DocumentoHeaderField::Panel panel;
    const char* ddtControl;
    const char* ddtCaption;
    const char* preControl;
    const char* preCaption;
};

constexpr auto I = DocumentoHeaderField::Intestazione;
constexpr auto C = DocumentoHeaderField::Condizioni;

const Head kHead[] = {
    {"Numero", 30, I, "txtNumero", "DDT n.", nullptr, "Preventivo n."},
    {"Data", 10, I, "txtData", "Data emissione:", nullptr, nullptr},
    {"Venditore", 120, I, "txtVenditore", "Ditta emittente:", nullptr, nullptr},
    {"IndirizzoVen", 120, I, "txtIndirizzoVen", "Indirizzo:", nullptr, nullptr},
    {"TelVen", 120, I, "txtTelVen", "Tel.", nullptr, nullptr},
    {"Cognome", 50, C, "txtCognome", "Cognome:", nullptr, nullptr},
    {"Nome", 50, C, "txtNome", "Nome:", nullptr, nullptr},
    {"Ditta", 50, C, "txtDitta", "Denominazione Ditta:", nullptr, nullptr},
    {"Recapito", 50, C, "txtRecapito", "Telefono preferenziale:", nullptr, nullptr},
    {"IndirizzoRes", 50, C, "txtIndirizzoRes", "Residente in Via / Piazza e numero civico:", nullptr, nullptr},
    {"ProvRes", 2, C, "txtProvRes", "Prov.", nullptr, nullptr},
    {"ComuneRes", 50, C, "txtComuneRes", "Comune di residenza:", nullptr, nullptr},
    {"CapRes", 5, C, "txtCapRes", "CAP:", nullptr, nullptr},
    {"CodFisc", 16, C, "txtCodFisc", "Codice fiscale:", nullptr, nullptr},
    {"Aspetto", 250, C, "txtAspetto", "Aspetto esteriore dei beni:", "txtOggetto",
     "Oggetto del preventivo (descrizione sintetica):"},
    {"Note", 250, C, "txtNote", "Note:", nullptr, nullptr},
    {"Colli", 120, C, "txtColli", "Numero colli:", "txtTermine", "Termine di consegna concordato:"},
    {"Luogo", 250, C, "txtLuogo", "Luogo di destinazione:", nullptr, "Luogo di consegna:"},
    {"Interno", 30, C, "txtInterno", "Interno:", nullptr, nullptr},
    {"Piano", 30, C, "txtPiano", "Piano:", nullptr, nullptr},
    {"Scala", 30, C, "txtScala", "Scala:", nullptr, nullptr},
    {"Pagamento", 250, C, "txtPagamento", "Modalit\u00e0 di pagamento:", nullptr, nullptr},
    {"Prezzo", 15, C, "txtPrezzo", "Prezzo totale:", nullptr, nullptr},
    {"Acconto", 15, C, "txtAcconto", "Acconto:", nullptr, nullptr},
    {"Saldo", 15, C, "txtSaldo", "Saldo:", nullptr, nullptr},
    {"Vettore", 250, C, "txtVettore", "Vettore:", nullptr, nullptr},
    {"Causale", 250, C, "txtCausale", "Causale del trasporto:", "txtGaranzie", "Garanzie:"},
    {"Riferimenti", 250, C, "txtRiferimenti", "Riferimenti:", "txtEsclusi", "Servizi esclusi:"},
    {"Peso", 250, C, "txtPeso", "Peso dei beni:", "txtTrasporto", "Trasporto:"},
    {"Porto", 250, C, "txtPorto", "Porto (franco/assegnato):", "txtAssistenza", "Assistenza:"},
    {"Cura", 250, C, "txtCura", "Trasporto a cura di:", "txtOrari", "Orari di apertura:"},
    {"Bordo", 250, C, "txtBordo", "Persone a bordo:", "txtMontaggio", "Montaggio:"},
    {"InizioTrasporto", 250, C, "txtInizio", "Data e ora inizio trasporto:", "txtPersona", "Persona di contatto:"},
    {"Consegna", 250, C, "txtConsegna", "Data e ora consegna merce:", "txtScadenza", "Scadenza preventivo:"},
};
static_assert(sizeof(kHead) / sizeof(kHead[0]) == kDocumentoHeaderFields, "34 header fields");

QString u(const char* s) { return QString::fromUtf8(s); }

struct Hint {
    const char* control;
    const char* ddt;
    const char* pre;  // null: the transport document's text
};

const Hint kHints[] = {
    {"cmdNuovo", "Prepara la schermata per l'emissione di un nuovo DDT.",
     "Prepara la schermata per l'emissione di un nuovo preventivo."},
    {"cmdSalva", "Salva in archivio il DDT corrente.", "Salva in archivio il preventivo corrente."},
    {"cmdTrova", "Trova un DDT in archivio.", "Trova un preventivo in archivio."},
    {"cmdPrimo", "Visualizza il primo DDT in archivio.", "Visualizza il primo preventivo in archivio."},
    {"cmdIndietro", "Visualizza il DDT precedente in archivio.", "Visualizza il preventivo precedente in archivio."},
    {"cmdAvanti", "Visualizza il DDT successivo in archivio.", "Visualizza il preventivo successivo in archivio."},
    {"cmdUltimo", "Visualizza l'ultimo DDT in archivio.", "Visualizza l'ultimo preventivo in archivio."},
    {"cmdNumerazione", "Imposta il numero iniziale per la numerazione dei DDT.",
     "Imposta il numero iniziale per la numerazione dei preventivi."},
    {"cmdEsporta", "Esporta i DDT in archivio in un file di Microsoft Excel.",
     "Esporta i preventivi in archivio in un file di Microsoft Excel."},
    {"cmdStampaFronte", "Stampa il fronte del DDT corrente.", "Stampa il fronte del preventivo corrente."},
    {"cmdStampaRetro", "Stampa il retro del DDT corrente.", "Stampa il retro del preventivo corrente."},
    {"cmdGuida", "Visualizza la guida in linea.", nullptr},
    {"cmdEsci", "Esci da questa schermata di lavoro.", nullptr},
    {"impData", "Seleziona una data dal calendario.", nullptr},
    {"btnLogo", "Carica il logo della Ditta emittente.", nullptr},
    {"btnCondizioni", "Visualizza la sezione relativa ai dati del cliente e del trasporto.",
     "Visualizza la sezione relativa ai dati del cliente e alle condizioni concordate."},
    {"btnBeni", "Visualizza la sezione relativa ai dati dei beni e servizi.", nullptr},
    {"impCliente", "Importa i dati dall'archivio anagrafico dei clienti.", nullptr},
    {"btnCodFisc", "Controlla il codice fiscale.", nullptr},
    {"btnIndietro", "Visualizza la pagina precedente dell'elenco dei beni e servizi.", nullptr},
    {"btnAvanti", "Visualizza la pagina successiva dell'elenco dei beni e servizi.", nullptr},
    {"btnCalcolaTotFattura", "Calcola il totale degli importi in fattura IVA inclusa.", nullptr},
    {"impLinea", "Importa i dati dal magazzino.", nullptr},
};

QList<DocumentoRequired> requiredOf(const char* number, const char* date, const char* seller, const char* sixth,
                                    const char* sixthMessage) {
    using R = DocumentoRequired;
    return {
        {QStringLiteral("txtNumero"), u(number), R::Unchanged},
        {QStringLiteral("txtData"), u(date), R::Unchanged},
        {QStringLiteral("txtVenditore"), u(seller), R::Unchanged},
        {QStringLiteral("txtCognome"), u("Attenzione: \u00e8 obbligatorio indicare il cognome del cliente."),
         R::CustomerSection},
        {QStringLiteral("txtNome"), u("Attenzione: \u00e8 obbligatorio indicare il nome del cliente."),
         R::CustomerSection},
        {QLatin1String(sixth), u(sixthMessage), R::CustomerSection},
        {QStringLiteral("txtQuant01"),
         u("Attenzione: \u00e8 obbligatorio compilare il campo della quantit\u00e0 nella prima linea relativa ai "
           "beni e servizi forniti."),
         R::LinesFirstPage},
        {QStringLiteral("txtDescBene01"),
         u("Attenzione: \u00e8 obbligatorio compilare il campo della descrizione nella prima linea relativa ai beni "
           "e servizi forniti."),
         R::LinesFirstPage},
        {QStringLiteral("txtPrezzoUni01"),
         u("Attenzione: \u00e8 obbligatorio compilare il campo del prezzo unitario nella prima linea relativa ai "
           "beni e servizi forniti."),
         R::LinesFirstPage},
    };
}

DocumentoTwin makeTwin(DocumentoKind kind) {
    const bool ddt = kind == DocumentoKind::DDT;
    DocumentoTwin t;
    t.kind = kind;
    if (ddt) {
        t.formClass = QStringLiteral("TfrmDDT");
        t.objectName = QStringLiteral("frmDDT");
        t.caption = QStringLiteral(" Kavelto 9.0 - Documenti di Trasporto");
        t.archiveFile = QStringLiteral("Archivio_DDT.pro");
        t.token = QStringLiteral("ddt");
        t.dateToken = QStringLiteral("ddt_data");
        t.exemptionTokenPrefix = QStringLiteral("esenz_ddt_");
        t.condizioniCaption = QStringLiteral("Cliente e trasporto");
        t.singular = QStringLiteral("DDT");
        t.plural = QStringLiteral("DDT");
        t.searchCaption = QStringLiteral(" Trova DDT in archivio");
        t.exportCaption = QStringLiteral(" Esporta archivio DDT in Microsoft Excel");
        t.exportFile = QStringLiteral("DDT.xls");
        t.printFrontCaption = QStringLiteral(" Stampa DDT (fronte)");
        t.printBackCaption = QStringLiteral(" Stampa DDT (retro)");
        t.required = requiredOf("Attenzione: \u00e8 obbligatorio indicare il numero progressivo attribuito al DDT.",
                                "Attenzione: \u00e8 obbligatorio indicare la data di emissione del DDT.",
                                "Attenzione: \u00e8 obbligatorio indicare la denominazione della Ditta emittente.",
                                "txtCausale", "Attenzione: \u00e8 obbligatorio indicare la causale del DDT.");
    } else {
        t.formClass = QStringLiteral("TfrmPreventivi");
        t.objectName = QStringLiteral("frmPreventivi");
        t.caption = QStringLiteral(" Kavelto 9.0 - Archivio Preventivi");
        t.archiveFile = QStringLiteral("Archivio_Preventivi.pro");
        t.token = QStringLiteral("preventivi");
        t.dateToken = QStringLiteral("preventivi_data");
        t.exemptionTokenPrefix = QStringLiteral("esenz_preventivi_");
        t.condizioniCaption = QStringLiteral("Cliente e condizioni");
        t.singular = QStringLiteral("preventivo");
        t.plural = QStringLiteral("preventivi");
        t.searchCaption = QStringLiteral(" Trova preventivi di vendita in archivio");
        t.exportCaption = QStringLiteral(" Esporta archivio preventivi di vendita in Microsoft Excel");
        t.exportFile = QStringLiteral("Preventivi.xls");
        t.printFrontCaption = QStringLiteral(" Stampa preventivo (fronte)");
        t.printBackCaption = QStringLiteral(" Stampa preventivo (retro)");
        t.required =
            requiredOf("Attenzione: \u00e8 obbligatorio indicare il numero progressivo attribuito al preventivo.",
                       "Attenzione: \u00e8 obbligatorio indicare la data di emissione del preventivo.",
                       "Attenzione: \u00e8 obbligatorio indicare il venditore.", "txtOggetto",
                       "Attenzione: \u00e8 obbligatorio indicare l'oggetto della compravendita.");
    }
    for (const Head& h : kHead) {
        DocumentoHeaderField f;
        f.field = QLatin1String(h.field);
        f.control = QLatin1String(!ddt && h.preControl ? h.preControl : h.ddtControl);
        f.caption = u(!ddt && h.preCaption ? h.preCaption : h.ddtCaption);
        f.panel = h.panel;
        t.header.append(f);
    }
    for (const Hint& h : kHints) t.hints.append({QLatin1String(h.control), u(!ddt && h.pre ? h.pre : h.ddt)});
    return t;
}

}  // namespace

const RecordLayout& documentoLayout() {
    static const RecordLayout l = [] {
        RecordLayout r;
        for (const Head& h : kHead) r.field(QLatin1String(h.field), h.capacity);
        for (const Named& c : kColumns) r.columns(QLatin1String(c.name), kDocumentoLines, c.capacity);
        for (const char* t : kTotals) r.field(QLatin1String(t), 15);
        return r;
    }();
    return l;
}

const QStringList& documentoLineColumns() {
    static const QStringList c = [] {
        QStringList out;
        for (const Named& n : kColumns) out << QLatin1String(n.name);
        return out;
    }();
    return c;
}

QString documentoLineField(const QString& column, int line) { return column + RecordLayout::lineNo(line); }

const QStringList& documentoTotalFields() {
    static const QStringList t = {QLatin1String(kTotals[0]), QLatin1String(kTotals[1]), QLatin1String(kTotals[2])};
    return t;
}

QString documentoPageCaption(int page) {
    const int first = (page - 1) * kDocumentoLinesPerPage + 1;
    return QStringLiteral("-----  Linee da %1 a %2  -----").arg(first).arg(first + kDocumentoLinesPerPage - 1);
}

int documentoPageOfLine(int line) { return (line - 1) / kDocumentoLinesPerPage + 1; }

QString DocumentoTwin::archivePath() const { return ProgramFolder::file(archiveFile); }

QString DocumentoTwin::numberingSection() const {
    const NumerazioneKind* k = NumerazioneDoc::find(token);
    return k ? k->section : QString();
}

QString DocumentoTwin::controlName(const QString& field) const {
    const RecordLayout& l = documentoLayout();
    const int i = l.indexOf(field);
    if (i < 0) return QString();
    if (i < kDocumentoHeaderFields) return header.at(i).control;
    if (i < kDocumentoHeaderFields + kDocumentoLines * documentoLineColumns().size())
        return QStringLiteral("txt") + field;
    return QStringLiteral("lbl") + field;
}

QString DocumentoTwin::fieldOfControl(const QString& control) const {
    for (const DocumentoHeaderField& f : header)
        if (f.control == control) return f.field;
    return QString();
}

QString DocumentoTwin::exemptionToken(int line) const { return exemptionTokenPrefix + RecordLayout::lineNo(line); }

QString DocumentoTwin::hint(const QString& control) const {
    QString key = control;
    if (key.startsWith(QLatin1String("impLinea"))) key = QStringLiteral("impLinea");
    for (const DocumentoHint& h : hints)
        if (h.control == key) return h.text;
    return QString();
}

const DocumentoTwin& documentoTwin(DocumentoKind kind) {
    static const DocumentoTwin ddt = makeTwin(DocumentoKind::DDT);
    static const DocumentoTwin pre = makeTwin(DocumentoKind::Preventivi);
    return kind == DocumentoKind::DDT ? ddt : pre;
}

}  // namespace kv
