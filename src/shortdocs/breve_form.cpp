#include "shortdocs/breve_form.h"

#include <QHash>

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QStyleOption>
#include <QVBoxLayout>

#include "common/archive.h"
#include "common/clock.h"
#include "common/text.h"
#include "dialogs/calendario.h"
#include "dialogs/codfisc.h"
#include "dialogs/document_number.h"
#include "dialogs/logo.h"
#include "dialogs/partitaiva.h"
#include "dialogs/guida.h"
#include "registries/clienti.h"
#include "documents/documento_form.h"
#include "registries/clienti_views.h"
#include "registries/trovaclienti.h"
#include "shortdocs/breve_dialogs.h"
#include "shortdocs/breve_lists.h"
#include "shortdocs/breve_totals.h"
#include "shortdocs/expbreve.h"
#include "shortdocs/sospesibreve.h"
#include "shortdocs/trovabreve.h"
#include "shortdocs/importamagazzino_pb.h"
#include "shortdocs/stampa_pb.h"
#include "ui/amount_field.h"
#include "ui/card_navigator.h"
#include "ui/field_helpers.h"
#include "ui/text_rules.h"
#include "ui/forms.h"
#include "ui/messages.h"
#include "ui/record_binding.h"

namespace kv {
namespace {

// The panels of the header, with the record fields each one holds in the order of
// the Enter ring (which is also the tab order).
const char* const kIssuer[] = {"Ditta",    "ViaDitta",     "CapDitta", "CittaDitta", "ProvDitta",
                               "IvaDitta", "CodFiscDitta", "Libero01", "Libero02"};
const char* const kCustomer[] = {"Cliente",     "ViaCliente", "CapCliente",     "CittaCliente",
                                 "ProvCliente", "IvaCliente", "CodFiscCliente", "Riferimenti"};
const char* const kDocument[] = {"NumFatt", "Data", "Pagamento", "Banca", "Iban"};

// The caption of each field of the header, the customer, the conditions and the totals.
QString captionOf(const QString& field, const BreveTwin& tw) {
    static const QHash<QString, QString> captions = {
        {"Ditta", "Ditta emittente:"},
        {"ViaDitta", "Via e numero civico:"},
        {"CapDitta", "CAP:"},
        {"CittaDitta", QString::fromUtf8("Citt\u00e0:")},
        {"ProvDitta", "Prov."},
        {"IvaDitta", "Partita IVA:"},
        {"CodFiscDitta", "Codice fiscale:"},
        {"Libero01", "Campo libero 1:"},
        {"Libero02", "Campo libero 2:"},
        {"Cliente", "Cognome e nome o ragione sociale cliente:"},
        {"ViaCliente", "Via e numero civico:"},
        {"CapCliente", "CAP:"},
        {"CittaCliente", QString::fromUtf8("Citt\u00e0:")},
        {"ProvCliente", "Prov."},
        {"IvaCliente", "Partita IVA:"},
        {"CodFiscCliente", "Codice fiscale:"},
        {"Riferimenti", "Riferimenti:"},
        {"Data", "Data emissione:"},
        {"Pagamento", "Pagamento:"},
        {"Banca", "Banca d'appoggio:"},
        {"Iban", "IBAN:"},
        {"PercIva", "IVA:"},
        {"Note", "NOTE:"},
        {"TotImponibile", "Tot. imponibile:"},
        {"TotImposta", "Tot. imposta:"},
        {"TotIva", "Tot. IVA inclusa:"},
        {"TotEsente", "Tot. esente:"},
    };
    if (field == QLatin1String("TotFattura")) return tw.grandTotalCaption;
    if (field == QLatin1String("NumFatt"))
        return tw.kind == BreveKind::Preventivo ? QStringLiteral("Preventivo n.") : QStringLiteral("DDT n.");
    return captions.value(field, field + QLatin1Char(':'));
}

// What a header field must show whole: the longest text it usually holds.
QString typicalText(const QString& field) {
    static const QHash<QString, QString> samples = {
        {"NumFatt", "0000000000"},
        {"Data", "00/00/0000"},
        {"CapDitta", "00000"},
        {"CapCliente", "00000"},
        {"ProvDitta", "MM"},
        {"ProvCliente", "MM"},
        {"IvaDitta", "00000000000"},
        {"IvaCliente", "00000000000"},
        {"CodFiscDitta", "RSSMRA80A01H501U"},
        {"CodFiscCliente", "RSSMRA80A01H501U"},
        {"Iban", "IT60X0542811101000000123456"},
        {"PercIva", "00,00"},
        {"TotImponibile", "0000000,00"},
        {"TotImposta", "0000000,00"},
        {"TotIva", "0000000,00"},
        {"TotEsente", "0000000,00"},
        {"TotFattura", "0000000,00"},
    };
    return samples.value(field);
}

// The status hints of the form's controls; the four browsing commands take theirs
// from the twin.
QHash<QString, QString> hintsOf(const BreveTwin& tw) {
    const bool pre = tw.kind == BreveKind::Preventivo;
    auto u = [](const char* text) { return QString::fromUtf8(text); };
    QHash<QString, QString> h;
    for (const auto& n : tw.navigationHints) h.insert(n.first, n.second);
    if (pre) {
        h.insert("cmdNuovo", u("Predispone la schermata per l'emissione di un nuovo preventivo."));
        h.insert("cmdSalva", u("Salva o aggiorna il preventivo corrente."));
        h.insert("cmdTrova", u("Trova un preventivo in archivio."));
        h.insert("cmdSospese", u("Visualizza il riepilogo dei preventivi in sospeso."));
        h.insert("cmdStampa", u("Stampa il preventivo corrente."));
        h.insert("cmdAnteprima", u("Visualizza l'anteprima di stampa del preventivo corrente."));
        h.insert("cmdPDF", u("Esporta il preventivo corrente in formato PDF."));
        h.insert("cmdEsporta", u("Esporta i preventivi in archivio in un file di Microsoft Excel."));
        h.insert("cmdNumerazione", u("Imposta il numero iniziale per la numerazione dei preventivi."));
        h.insert("chkSaldata", u("Contrassegna come preventivo in sospeso."));
        h.insert("impCliente", u("Importa i dati del cliente e del veicolo dall'archivio anagrafico."));
        h.insert("block", u("Apri la finestra per l'inserimento dei dati del veicolo."));
    } else {
        h.insert("cmdNuovo", u("Predispone la schermata per l'emissione di un nuovo Documento di Trasporto."));
        h.insert("cmdSalva", u("Salva o aggiorna il Documento di Trasporto corrente."));
        h.insert("cmdTrova", u("Trova un Documento di Trasporto in archivio."));
        h.insert("cmdSospese", u("Visualizza il riepilogo dei DDT relativi ai carichi non ancora consegnati."));
        h.insert("cmdStampa", u("Stampa il Documento di Trasporto corrente."));
        h.insert("cmdAnteprima", u("Visualizza l'anteprima di stampa del Documento di Trasporto corrente."));
        h.insert("cmdPDF", u("Esporta il Documento di Trasporto corrente in formato PDF."));
        h.insert("cmdEsporta", u("Esporta i Documenti di Trasporto in archivio in un file di Microsoft Excel."));
        h.insert("cmdNumerazione", u("Imposta il numero iniziale per la numerazione dei Documenti di Trasporto."));
        h.insert("chkSaldata", u("Contrassegna come consegnato il carico del Documento di Trasporto."));
        h.insert("impCliente", u("Importa i dati del cliente dall'archivio anagrafico."));
        h.insert("block", u("Apri la finestra per l'inserimento dei dati del trasporto."));
    }
    h.insert("cmdGuida", u("Visualizza la pagina della guida sensibile al contesto."));
    h.insert("cmdEsci", u("Esci da questa schermata di lavoro."));
    h.insert("cmdCalcola", u("Effettua il calcolo dei totali."));
    h.insert("btnLogo", u("Carica il logo della Ditta emittente."));
    h.insert("btnCancDitta", u("Cancella i dati della Ditta emittente."));
    h.insert("btnIvaDitta", u("Controlla il numero di partita IVA."));
    h.insert("btnIvaCliente", u("Controlla il numero di partita IVA."));
    h.insert("btnCodFiscDitta", u("Controlla il codice fiscale."));
    h.insert("btnCodFiscCliente", u("Controlla il codice fiscale."));
    h.insert("impOggi", u("Inserisci la data corrente."));
    for (int line = 1; line <= kBreveLines; ++line) {
        const QString nn = RecordLayout::lineNo(line);
        h.insert("chkEs" + nn, u("Contrassegna come articolo esente da IVA."));
        h.insert("impMag" + nn, u("Importa i dati dell'articolo dal magazzino."));
    }
    for (int page = 1; page <= kBrevePages; ++page) {
        const QChar letter(QLatin1Char(static_cast<char>('A' + page - 1)));
        if (page < kBrevePages)
            h.insert(QStringLiteral("imgAvanti_") + letter, u("Visualizza i prossimi cinque articoli."));
        if (page > 1) h.insert(QStringLiteral("imgIndietro_") + letter, u("Visualizza i cinque articoli precedenti."));
    }
    return h;
}

struct Help {
    std::function<QString()> title, text;
};
Help& help() {
    static Help h;
    return h;
}

}  // namespace

void TfrmBreve::setHelp(std::function<QString()> title, std::function<QString()> text) {
    help() = {std::move(title), std::move(text)};
}

TfrmBreve* breveForm(BreveKind kind) {
    if (kind == BreveKind::Preventivo) return Forms::get<TfrmPreventiviBrevi>();
    return Forms::get<TfrmDDTBrevi>();
}

TfrmBreve::TfrmBreve(BreveKind kind, QWidget* parent)
    : CardForm(
          breveLayout(kind), [kind] { return breveTwin(kind).archivePath(); }, Frame::Toolbar, parent),
      twin_(&breveTwin(kind)),
      hints_(hintsOf(breveTwin(kind))) {
    const BreveTwin& tw = *twin_;
    setObjectName(QStringLiteral("frm") + tw.formClass.mid(4));
    setWindowTitle(tw.caption);
    setGradient(QColor(0x42, 0x7A, 0xA8), Qt::white);
    resize(1016, 713);
    setWindowState(Qt::WindowMaximized);

    // The header panels side by side, in the order of the Enter ring; the note and
    // the totals go to the foot of the form once it is built (arrangeBody).
    const QString issuer = QStringLiteral("panDitta"), customer = QStringLiteral("panCliente"),
                  head = QStringLiteral("panNumFattura"), notes = QStringLiteral("panNote"),
                  totals = QStringLiteral("panTotali");
    using F = CardField;
    CardTables t;
    t.cardName = kind == BreveKind::DDT ? QStringLiteral("il documento di trasporto") : QStringLiteral("il preventivo");
    // The header panels have no height to spare: a caption takes two lines at most.
    t.sections = {CardSection::grid(issuer, QStringLiteral("Ditta emittente")).captionsOnTwoLines(),
                  CardSection::grid(customer, QStringLiteral("Cliente")).enterAt(1).captionsOnTwoLines(),
                  CardSection::grid(head, QStringLiteral("Documento")).enterAt(2).captionsOnTwoLines(),
                  CardSection::grid(notes, QStringLiteral("Note")).enterAt(3),
                  CardSection::grid(totals, QStringLiteral("Totali")).enterAt(4)};
    auto cmd = [this](const char* name, const QString& caption) {
        return CardCommand(QLatin1String(name), caption, hints_.value(QLatin1String(name)));
    };
    t.commands = {
        cmd("cmdNuovo", QStringLiteral("Nuovo")),
        cmd("cmdSalva", QStringLiteral("Salva")).handler([this] { cmdSalvaDocumento(); }),
        cmd("cmdTrova", QStringLiteral("Trova")).handler([this] { cmdTrovaClick(); }).into(cmdTrova),
        cmd("cmdSospese",
            tw.kind == BreveKind::Preventivo ? QStringLiteral("In sospeso") : QStringLiteral("Da consegnare"))
            .handler([this] { cmdSospeseClick(); })
            .into(cmdSospese),
        cmd("cmdAnteprima", QStringLiteral("Anteprima")).handler([this] { cmdAnteprimaClick(); }).into(cmdAnteprima),
        cmd("cmdStampa", QStringLiteral("Stampa")).handler([this] { cmdStampaClick(); }).into(cmdStampa),
        cmd("cmdPDF", QStringLiteral("PDF")).handler([this] { cmdPDFClick(); }).into(cmdPDF),
        cmd("cmdPrimo", QStringLiteral("|<")).handler([this] { browse(DocumentoBrowse::First); }),
        cmd("cmdIndietro", QStringLiteral("<")).handler([this] { browse(DocumentoBrowse::Previous); }),
        cmd("cmdAvanti", QStringLiteral(">")).handler([this] { browse(DocumentoBrowse::Next); }),
        cmd("cmdUltimo", QStringLiteral(">|")).handler([this] { browse(DocumentoBrowse::Last); }),
        cmd("cmdEsporta", QStringLiteral("Esporta archivio")).handler([this] { cmdEsportaClick(); }).into(cmdEsporta),
        cmd("cmdNumerazione", QStringLiteral("N.")).into(cmdNumerazione),
        cmd("cmdGuida", QStringLiteral("Guida")).into(cmdGuida),
        cmd("cmdEsci", QStringLiteral("Esci")).bar(0, true),
        CardCommand(QStringLiteral("cmd") + tw.blockDialogClass.mid(4, tw.blockDialogClass.size() - 7), tw.blockButton,
                    hints_.value(QStringLiteral("block")))
            .beside(QStringLiteral("Riferimenti"))
            .handler([this] { cmdBloccoClick(); })
            .into(cmdBlocco),
        cmd("btnLogo", QStringLiteral("Logo")).beside(QStringLiteral("Ditta")).into(btnLogo),
        cmd("btnCancDitta", QStringLiteral("Cancella")).beside(QStringLiteral("Ditta")).into(btnCancDitta),
        cmd("btnIvaDitta", QStringLiteral("Controlla")).beside(QStringLiteral("IvaDitta")).into(btnIvaDitta),
        cmd("btnCodFiscDitta", QStringLiteral("Controlla"))
            .beside(QStringLiteral("CodFiscDitta"))
            .into(btnCodFiscDitta),
        cmd("impCliente", QStringLiteral("Importa")).beside(QStringLiteral("Cliente")).into(impCliente),
        cmd("btnIvaCliente", QStringLiteral("Controlla")).beside(QStringLiteral("IvaCliente")).into(btnIvaCliente),
        cmd("btnCodFiscCliente", QStringLiteral("Controlla"))
            .beside(QStringLiteral("CodFiscCliente"))
            .into(btnCodFiscCliente),
        cmd("impOggi", QStringLiteral("Oggi")).beside(QStringLiteral("Data")).into(impOggi),
        cmd("cmdCalcola", QStringLiteral("Calcola"))
            .beside(QStringLiteral("PercIva"))
            .handler([this] { cmdCalcolaClick(); })
            .into(cmdCalcola),
    };

    // One field a row, the province after the town.
    auto place = [this, &t, &tw](const char* const* fields, size_t n, const QString& section) {
        int row = 0;
        for (size_t i = 0; i < n; ++i) {
            const QString field = QLatin1String(fields[i]);
            const QString sample = typicalText(field);
            // A province is two letters in a free-text combo beside its town (the
            // record keeps two characters). What is typed is upper-cased; the
            // customer's province also on leaving, so that one a pick or a load
            // wrote in lower case is set right.
            if (field.startsWith(QLatin1String("Prov"))) {
                const bool own = field == QLatin1String("ProvDitta");
                QComboBox*& member = own ? txtProvDitta : txtProvCliente;
                t.fields.push_back(F::combo(member, field, captionOf(field, tw), TfrmClienti::provinceCodes())
                                       .beside(QStringLiteral("Citta") + field.mid(4))
                                       .casing(own ? Casing::UpperTrimWhileTyping
                                                   : Casing::UpperTrimWhileTyping | Casing::UpperTrimOnLeave)
                                       .typical(sample));
                continue;
            }
            F f = field == QLatin1String("NumFatt") ? F::edit(txtNumFatt, field, captionOf(field, tw))
                  : field == QLatin1String("Data")  ? F::edit(txtData, field, captionOf(field, tw))
                                                    : F::edit(field, captionOf(field, tw));
            f.at(section, row, 0).wide();
            // The customer's caption is long, the IBAN's text is: each stands on
            // its own row, the caption above it.
            const bool below = field == QLatin1String("Cliente") || field == QLatin1String("Iban");
            row += below ? 2 : 1;
            if (below) f.below();
            if (!sample.isEmpty()) f.typical(sample);
            // VAT numbers take digits; tax codes and the IBAN are upper-cased as typed.
            if (field.startsWith(QLatin1String("Iva"))) f.keys(KeyRule::Digits);
            if (field.startsWith(QLatin1String("CodFisc")) || field == QLatin1String("Iban"))
                f.casing(Casing::UpperTrimWhileTyping);
            t.fields.push_back(f);
        }
    };
    place(kIssuer, std::size(kIssuer), issuer);
    place(kCustomer, std::size(kCustomer), customer);
    place(kDocument, std::size(kDocument), head);
    t.fields.push_back(
        F::edit(txtNote, QStringLiteral("Note"), captionOf(QStringLiteral("Note"), tw)).at(notes, 0, 0).below());
    t.fields.push_back(F::check(chkSaldata, QStringLiteral("Saldata"), tw.saldataCaption)
                           .at(notes, 2, 0)
                           .hint(hints_.value(QStringLiteral("chkSaldata"))));
    for (const BreveBlockField& b : tw.block) t.fields.push_back(F::hidden(b.field).named(b.control));
    // The rate and the five totals, two a row.
    QStringList totalRows = QStringList{QStringLiteral("PercIva")} + breveTotalFields();
    for (int k = 0; k < totalRows.size(); ++k) {
        const QString& field = totalRows.at(k);
        t.fields.push_back(F::edit(field, captionOf(field, tw)).at(totals, k / 2, k % 2).typical(typicalText(field)));
    }

    t.lines = CardLines{
        QStringLiteral("Righe del documento"),
        {
            F::lineEdit(txtQuant, "Quant", QStringLiteral("Quant.")).maxWidth(70),
            F::lineEdit(txtCodice, "Codice", QStringLiteral("Codice:")).maxWidth(150),
            F::lineCommand(impMag, "impMag", QStringLiteral("Magazzino"), [this](int line) { impMagClick(line); }),
            F::lineEdit(txtDesc, "Desc", QStringLiteral("Descrizione:")).stretch(),
            F::lineEdit(txtPrezzo, "Prezzo", QStringLiteral("Prezzo:")).maxWidth(110),
            F::lineEdit(txtPercSconto, "PercSconto", QStringLiteral("% Sc.")).maxWidth(70),
            F::lineEdit(txtImporto, "Importo", QStringLiteral("Importo:")).maxWidth(110),
            F::lineCheck(chkEs, "Es", QStringLiteral("Es.")),
        },
        /*onDemand=*/true};
    t.firstField = QStringLiteral("Cliente");

    lblInizio = addStateLabel(QStringLiteral("lblInizio"), QStringLiteral("1"));
    build(t);

    txtCliente = static_cast<QLineEdit*>(control(QStringLiteral("Cliente")));
    txtPercIva = static_cast<QLineEdit*>(control(QStringLiteral("PercIva")));
    // The number and the date have the form's own typing limits (the transport
    // document's are shorter than its fields).
    limitTypedLength(txtNumFatt, tw.numberLimit);
    limitTypedLength(txtData, tw.dateLimit);
    txtNumFatt->setAlignment(Qt::AlignCenter);
    txtData->setAlignment(Qt::AlignCenter);
    // The transport document's number holds the letters A to Z and digits only.
    if (tw.kind == BreveKind::DDT) {
        addKeyFilter(txtNumFatt, KeyRule::LettersDigits);
        upperTrimWhileTyping(txtNumFatt);
    }
    if (tw.dateReadOnly) {
        txtData->setReadOnly(true);
        makePickerField(
            txtData, [this] { txtDataClick(); }, /*enterOpens=*/false, PickedFrom::Calendar);
    }
    // The totals are the program's: read-only, never reached by Tab or Enter.
    for (const QString& total : breveTotalFields()) {
        auto* e = static_cast<QLineEdit*>(control(total));
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setAlignment(Qt::AlignRight);
    }
    txtPercIva->setAlignment(Qt::AlignCenter);
    // The ring closes from the note back to the issuer; the rate, whose Enter leads
    // to the note, is the way into it from the totals.
    enterMovesTo(txtNote, control(QStringLiteral("Ditta")));
    installAmount(txtPercIva, BreveAmount::PercIva, 0);
    arrow_ = style()->standardIcon(QStyle::SP_ArrowDown);
    buildPages();
    arrangeBody();

    btnFocus = new QPushButton(this);
    btnFocus->setObjectName(QStringLiteral("btnFocus"));
    btnFocus->setFlat(true);
    btnFocus->setFocusPolicy(Qt::ClickFocus);
    btnFocus->setGeometry(0, 0, 0, 0);
    setFocusTaker(btnFocus);
}

namespace {

// A line's controls on its page: left edge and width, as the page places them.
struct LineColumn {
    int x, width;
};
constexpr LineColumn kNum{6, 30}, kQuant{44, 54}, kCodice{108, 142}, kDesc{260, 300}, kPrezzo{570, 108},
    kSconto{688, 54}, kImporto{752, 100}, kEs{864, 22}, kMag{894, 22};
constexpr int kPageWidth = 945, kPageHeight = 230, kFirstRowY = 66, kRowStep = 32, kRowHeight = 22;

// Bold lettering in `color` (palette and font: cheaper than a style sheet on the
// many labels of the pages).
void paint(QWidget* w, QPalette::ColorRole role, const QColor& color) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Active, role, color);
    pal.setColor(QPalette::Inactive, role, color);
    pal.setColor(QPalette::Disabled, role, color);
    w->setPalette(pal);
    QFont f = w->font();
    f.setBold(true);
    w->setFont(f);
}

QLabel* pageCaptionLabel(QWidget* page, const QString& text, const LineColumn& c, Qt::Alignment align) {
    auto* l = new QLabel(text, page);
    l->setGeometry(c.x, 42, c.width, 20);
    l->setAlignment(align | Qt::AlignBottom);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// The lines of a page as they look while empty, drawn until the rows are made:
// the pointer coming over them makes the rows (a click as well, which then acts
// on the control under it), and so does the focus arriving by Tab.
class EmptyLines : public QWidget {
public:
    EmptyLines(QWidget* page, const QIcon& arrow, std::function<void()> make, std::function<void(bool backwards)> focus)
        : QWidget(page), arrow_(arrow), make_(std::move(make)), focus_(std::move(focus)) {
        setGeometry(0, kFirstRowY, kPageWidth, kRowStep * kBreveLinesPerPage);
        setFocusPolicy(Qt::TabFocus);
    }

protected:
    // Each control drawn as the line edits, check boxes and buttons of the rows
    // draw themselves when empty and without the focus.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QStyle::State plain = ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
        for (int r = 0; r < kBreveLinesPerPage; ++r) {
            const int y = kRowStep * r;
            for (const LineColumn& c : {kQuant, kCodice, kDesc, kPrezzo, kSconto, kImporto}) {
                QStyleOptionFrame edit;
                edit.initFrom(this);
                edit.state &= plain;
                edit.state |= QStyle::State_Sunken;
                if (c.x == kImporto.x) edit.state |= QStyle::State_ReadOnly;
                edit.rect = QRect(c.x, y, c.width, kRowHeight);
                edit.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &edit, this);
                style()->drawPrimitive(QStyle::PE_PanelLineEdit, &edit, &p, this);
            }
            QStyleOptionButton check;
            check.initFrom(this);
            check.state &= plain;
            check.state |= QStyle::State_Off;
            check.rect = QRect(kEs.x, y, kEs.width, kRowHeight);
            style()->drawControl(QStyle::CE_CheckBox, &check, &p, this);
            QStyleOptionButton button;
            button.initFrom(this);
            button.state &= plain;
            button.state |= QStyle::State_Raised;
            button.rect = QRect(kMag.x, y, kMag.width, kRowHeight);
            button.icon = arrow_;
            const int side = style()->pixelMetric(QStyle::PM_ButtonIconSize, nullptr, this);
            button.iconSize = QSize(side, side);
            style()->drawControl(QStyle::CE_PushButton, &button, &p, this);
        }
    }
    void enterEvent(QEnterEvent*) override { make_(); }
    void mousePressEvent(QMouseEvent* e) override {
        const QPoint at = mapToParent(e->position().toPoint());
        QWidget* page = parentWidget();
        make_();
        QWidget* target = page->childAt(at);
        if (auto* b = qobject_cast<QAbstractButton*>(target))
            b->click();
        else if (target && target->focusPolicy() & Qt::ClickFocus)
            target->setFocus(Qt::MouseFocusReason);
    }
    void focusInEvent(QFocusEvent* e) override { focus_(e->reason() == Qt::BacktabFocusReason); }

private:
    QIcon arrow_;
    std::function<void()> make_;
    std::function<void(bool)> focus_;
};

}  // namespace

void TfrmBreve::buildPages() {
    // Six pages of five lines on top of each other. Every page has the same heading
    // (the arrows on white squares around the banner) and the same column captions.
    const QString letters = QStringLiteral("ABCDEF");
    for (int k = 0; k < kBrevePages; ++k) {
        const QChar letter = letters.at(k);
        auto* page = new QFrame(this);
        page->setObjectName(QStringLiteral("grpPage") + RecordLayout::lineNo(k + 1));
        page->setFixedSize(kPageWidth, kPageHeight);
        page->setFrameShape(QFrame::StyledPanel);
        page->setAutoFillBackground(true);
        QPalette pal = page->palette();
        pal.setColor(QPalette::Window, QColor(0xF4, 0xF7, 0xFB));
        page->setPalette(pal);
        grpPage[static_cast<size_t>(k)] = page;

        const int stripX = (kPageWidth - 917) / 2;
        auto arrow = [&](const QString& name, const QString& text, int x, bool active) {
            auto* square = new QFrame(page);
            square->setObjectName(QStringLiteral("shp") + name);
            square->setGeometry(x, 4, 50, 30);
            square->setAutoFillBackground(true);
            QPalette white = square->palette();
            white.setColor(QPalette::Window, Qt::white);
            square->setPalette(white);
            auto* b = new QPushButton(text, square);
            b->setObjectName(QStringLiteral("img") + name);
            b->setGeometry(3, 3, 44, 24);
            b->setFlat(true);
            b->setFocusPolicy(Qt::NoFocus);
            b->setEnabled(active);
            paint(b, QPalette::ButtonText, active ? QColor(0x1E, 0x8C, 0x2E) : QColor(0xA0, 0xA0, 0xA0));
            if (active) {
                b->setCursor(Qt::PointingHandCursor);
                hint(b, hints_.value(b->objectName()));
            }
            return b;
        };
        imgIndietro[static_cast<size_t>(k)] =
            arrow(QStringLiteral("Indietro_") + letter, QStringLiteral("<<"), stripX, k > 0);
        imgAvanti[static_cast<size_t>(k)] =
            arrow(QStringLiteral("Avanti_") + letter, QStringLiteral(">>"), stripX + 50 + 817, k + 1 < kBrevePages);
        if (k > 0)
            connect(imgIndietro[static_cast<size_t>(k)], &QPushButton::clicked, this,
                    [this, k] { imgIndietroClick(k + 1); });
        if (k + 1 < kBrevePages)
            connect(imgAvanti[static_cast<size_t>(k)], &QPushButton::clicked, this,
                    [this, k] { imgAvantiClick(k + 1); });
        auto* banner = new QLabel(QStringLiteral("PRODOTTI E SERVIZI FORNITI"), page);
        banner->setObjectName(QStringLiteral("titProdotti_") + letter);
        banner->setGeometry(stripX + 50, 4, 817, 30);
        banner->setAlignment(Qt::AlignCenter);
        banner->setAutoFillBackground(true);
        QPalette navy = banner->palette();
        navy.setColor(QPalette::Window, QColor(0x1F, 0x4E, 0x79));
        banner->setPalette(navy);
        paint(banner, QPalette::WindowText, Qt::white);
        QFont spaced = banner->font();
        spaced.setLetterSpacing(QFont::AbsoluteSpacing, 2);
        banner->setFont(spaced);

        pageCaptionLabel(page, QStringLiteral("Quant."), kQuant, Qt::AlignHCenter);
        pageCaptionLabel(page, QStringLiteral("Codice articolo:"), kCodice, Qt::AlignLeft);
        pageCaptionLabel(page, QStringLiteral("Descrizione:"), kDesc, Qt::AlignLeft);
        pageCaptionLabel(page, QStringLiteral("Prezzo:"), kPrezzo, Qt::AlignRight);
        pageCaptionLabel(page, QStringLiteral("% Sc."), kSconto, Qt::AlignHCenter);
        pageCaptionLabel(page, QStringLiteral("Importo tot."), kImporto, Qt::AlignRight);
        pageCaptionLabel(page, QStringLiteral("Es."), {kEs.x - 4, 30}, Qt::AlignLeft);
    }

    // The number of each line stands on its page from the start; the lines
    // themselves are drawn empty until their rows are made.
    for (int i = 0; i < kBreveLines; ++i) {
        const size_t n = static_cast<size_t>(i);
        QFrame* page = grpPage[static_cast<size_t>(brevePageOfLine(i + 1) - 1)];
        lblNum[n] = new QLabel(QString::number(i + 1) + QLatin1Char('.'), page);
        lblNum[n]->setObjectName(QStringLiteral("lblNum") + RecordLayout::lineNo(i + 1));
        lblNum[n]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        paint(lblNum[n], QPalette::WindowText, QColor(0x80, 0x00, 0x00));
        lblNum[n]->setGeometry(kNum.x, kFirstRowY + kRowStep * (i % kBreveLinesPerPage), kNum.width, kRowHeight);
    }
    for (int k = 0; k < kBrevePages; ++k)
        emptyLines_[static_cast<size_t>(k)] = new EmptyLines(
            grpPage[static_cast<size_t>(k)], arrow_, [this] { makeLines(); },
            [this](bool backwards) { enterLines(backwards ? Qt::BacktabFocusReason : Qt::TabFocusReason); });
    // Tab from the last header field comes to the lines of the page on view.
    QWidget* before = control(breveTotalFields().constLast());
    for (QWidget* empty : emptyLines_) {
        setTabOrder(before, empty);
        before = empty;
    }
}

void TfrmBreve::enterLines(Qt::FocusReason reason) {
    makeLines();
    // Tab leads to the quantity of the page's first line, Shift+Tab to the
    // exempt flag of its last.
    const size_t first = static_cast<size_t>((page_ - 1) * kBreveLinesPerPage);
    if (reason == Qt::BacktabFocusReason)
        chkEs[first + kBreveLinesPerPage - 1]->setFocus(reason);
    else
        txtQuant[first]->setFocus(reason);
}

void TfrmBreve::setUpLines() {
    for (int i = 0; i < kBreveLines; ++i) {
        installAmount(txtQuant[i], BreveAmount::Quant, i + 1);
        installAmount(txtPrezzo[i], BreveAmount::Prezzo, i + 1);
        installAmount(txtPercSconto[i], BreveAmount::PercSconto, i + 1);
    }
    // Each line moves from the base's grid onto its page, with a highlight behind
    // each field the user types into.
    for (int i = 0; i < kBreveLines; ++i) {
        const size_t n = static_cast<size_t>(i);
        QFrame* page = grpPage[static_cast<size_t>(brevePageOfLine(i + 1) - 1)];
        const int y = kFirstRowY + kRowStep * (i % kBreveLinesPerPage);
        auto put = [page, y](QWidget* w, const LineColumn& c) {
            w->setParent(page);
            w->setMinimumSize(0, 0);
            w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            w->setGeometry(c.x, y, c.width, kRowHeight);
            w->show();
        };
        put(txtQuant[n], kQuant);
        put(txtCodice[n], kCodice);
        put(txtDesc[n], kDesc);
        put(txtPrezzo[n], kPrezzo);
        put(txtPercSconto[n], kSconto);
        put(txtImporto[n], kImporto);
        put(chkEs[n], kEs);
        put(impMag[n], kMag);
        txtImporto[n]->setFocusPolicy(Qt::NoFocus);
        impMag[n]->setText(QString());
        impMag[n]->setIcon(arrow_);
        impMag[n]->setFocusPolicy(Qt::NoFocus);
        impMag[n]->setCursor(Qt::PointingHandCursor);
        hint(impMag[n], hints_.value(impMag[n]->objectName()));
        hint(chkEs[n], hints_.value(chkEs[n]->objectName()));
        for (QLineEdit* e : {txtQuant[n], txtCodice[n], txtDesc[n], txtPrezzo[n], txtPercSconto[n]})
            addFocusHighlight(e, QStringLiteral("eff") + e->objectName().mid(3));
        // A description refuses & / < > £ and the accented letters as they are typed.
        addKeyFilter(txtDesc[n], KeyRule::RestrictedNoDegree);
        for (QWidget* w : {txtQuant[n], txtCodice[n], txtDesc[n], txtPrezzo[n], txtPercSconto[n]})
            static_cast<QLineEdit*>(w)->setTextMargins(0, 0, 0, 0);
        txtImporto[n]->setReadOnly(true);
        txtImporto[n]->setAlignment(Qt::AlignRight);
        txtPrezzo[n]->setAlignment(Qt::AlignRight);
        txtQuant[n]->setAlignment(Qt::AlignCenter);
        txtPercSconto[n]->setAlignment(Qt::AlignCenter);
    }
    // Within a page the tab order runs along each line: quantity, code,
    // description, price, discount, exempt flag.
    for (int i = 0; i < kBreveLines; ++i) {
        const size_t n = static_cast<size_t>(i);
        const std::vector<QWidget*> chain = {txtQuant[n],  txtCodice[n],     txtDesc[n],
                                             txtPrezzo[n], txtPercSconto[n], chkEs[n]};
        for (size_t k = 0; k + 1 < chain.size(); ++k) setTabOrder(chain[k], chain[k + 1]);
        if (i + 1 < kBreveLines) setTabOrder(chkEs[n], txtQuant[n + 1]);
    }
    // The pages show the lines themselves from now on.
    for (QWidget*& empty : emptyLines_) {
        if (!empty) continue;
        empty->hide();
        empty->deleteLater();
        empty = nullptr;
    }
}

void TfrmBreve::arrangeBody() {
    // Under the header panels: the line pages, then the note beside the totals.
    auto* root = static_cast<QVBoxLayout*>(layout());
    QWidget* headerArea = sectionsArea()->parentWidget();
    const int at = root->indexOf(headerArea);
    root->setStretch(at, 0);

    auto* pages = new QWidget(this);
    pages->setObjectName(QStringLiteral("panPagine"));
    pages->setFixedSize(kPageWidth, kPageHeight);
    for (QFrame* p : grpPage) {
        p->setParent(pages);
        p->move(0, 0);
    }
    auto* pageRow = new QHBoxLayout;
    pageRow->addStretch(1);
    pageRow->addWidget(pages);
    pageRow->addStretch(1);
    root->insertLayout(at + 1, pageRow);

    auto* foot = new QHBoxLayout;
    foot->setSpacing(6);
    for (const char* name : {"panNote", "panTotali"}) {
        QWidget* s = section(QLatin1String(name));
        sectionsArea()->layout()->removeWidget(s);
        foot->addWidget(s, 1);
    }
    root->insertLayout(at + 2, foot);

    // The small buttons beside the fields are pictures; the issuer's logo and
    // clearing stand at the top right of its panel.
    const std::pair<QPushButton*, QStyle::StandardPixmap> pictures[] = {
        {btnLogo, QStyle::SP_FileDialogContentsView},
        {btnCancDitta, QStyle::SP_DialogDiscardButton},
        {btnIvaDitta, QStyle::SP_DialogApplyButton},
        {btnCodFiscDitta, QStyle::SP_DialogApplyButton},
        {btnIvaCliente, QStyle::SP_DialogApplyButton},
        {btnCodFiscCliente, QStyle::SP_DialogApplyButton},
        {impCliente, QStyle::SP_ArrowDown}};
    // Each picture is made once: the style makes them slowly.
    std::map<QStyle::StandardPixmap, QIcon> made{{QStyle::SP_ArrowDown, arrow_}};
    for (const auto& [b, picture] : pictures) {
        b->setText(QString());
        if (!made.count(picture)) made[picture] = style()->standardIcon(picture);
        b->setIcon(made[picture]);
        b->setFixedSize(26, 24);
        b->setCursor(Qt::PointingHandCursor);
    }
    auto* issuerBox = static_cast<QVBoxLayout*>(section(QStringLiteral("panDitta"))->layout());
    auto* title = new QHBoxLayout;
    QWidget* issuerTitle = issuerBox->itemAt(0)->widget();
    issuerBox->removeWidget(issuerTitle);
    title->addWidget(issuerTitle, 1);
    title->addWidget(btnLogo);
    title->addWidget(btnCancDitta);
    issuerBox->insertLayout(0, title);
    // The toolbar's arrows and the numbering button are narrow, so that the whole
    // row fits the form.
    for (QPushButton* b : {cmdPrimo, cmdIndietro, cmdAvanti, cmdUltimo, cmdNumerazione}) b->setFixedWidth(44);
    // The customer's name has its long caption above it; the picker's button
    // stands after the name.
    auto* grid = section(QStringLiteral("panCliente"))->findChild<QGridLayout*>();
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(grid->indexOf(txtCliente), &row, &column, &rows, &columns);
    grid->removeWidget(txtCliente);
    auto* name = new QHBoxLayout;
    name->setSpacing(6);
    name->addWidget(txtCliente, 1);
    name->addWidget(impCliente);
    grid->addLayout(name, row, column, rows, columns);
    // The block's button stands on its own row at the foot of the customer panel,
    // leaving the references their width.
    for (auto* line : section(QStringLiteral("panCliente"))->findChildren<QHBoxLayout*>())
        if (line->indexOf(cmdBlocco) >= 0) line->removeWidget(cmdBlocco);
    grid->addWidget(cmdBlocco, grid->rowCount(), 0, 1, 4, Qt::AlignRight);
    root->insertStretch(at + 3, 1);
    showLinesPage(1);
}

void TfrmBreve::installAmount(QLineEdit* e, BreveAmount family, int line) {
    const BreveAmountRule& r = breveAmountRule(family);
    AmountRule rule;
    rule.caption = breveAmountFieldName(family, line);
    rule.decimals = r.amountText ? 2 : 0;
    rule.capacity = r.capacity;
    rule.normalise = [family](const QString& text) { return leaveBreveAmount(family, text); };
    installAmountField(e, rule);
    e->installEventFilter(this);
    amounts_[e] = {family, line};
}

QString TfrmBreve::controlText(const QString& name) const {
    QWidget* w = findChild<QWidget*>(name);
    return w ? RecordBinding::text(w) : QString();
}

void TfrmBreve::setControlText(const QString& name, const QString& text) {
    // A line not made yet is empty: emptying it makes nothing.
    if (QWidget* w = text.isEmpty() ? findChild<QWidget*>(name) : namedControl(this, name))
        RecordBinding::setText(w, text);
}

// ---------------------------------------------------------------------------
// Showing, clearing, closing.

void TfrmBreve::showEvent(QShowEvent* e) {
    // Every showing by the program reads the issuer and starts from a blank
    // document; a window back from the task bar keeps its document.
    SectionForm::showEvent(e);
    if (e->spontaneous()) return;
    // Without the issuer an empty one would pass for the file's: the form is not
    // used, and its close writes nothing back.
    const std::optional<QHash<QString, QString>> stored = readBreveIssuer();
    issuerRead_ = stored.has_value();
    if (!stored) {
        closeRefusing(breveSettingsReadFailure(QStringLiteral("i dati della Ditta emittente")));
        return;
    }
    for (const BreveIssuerKey& k : breveIssuerKeys())
        setControlText(twin_->controlName(k.field), stored->value(k.field));
    PulisciScheda();
}

void TfrmBreve::PulisciScheda() {
    // The issuer, the payment, the bank and the VAT rate stay as shown.
    QHash<QString, QString> kept;
    for (const BreveIssuerKey& k : breveIssuerKeys()) kept[k.field] = controlText(twin_->controlName(k.field));
    clearCard();
    for (auto it = kept.cbegin(); it != kept.cend(); ++it) setControlText(twin_->controlName(it.key()), it.value());
    showLinesPage(1);
    txtCliente->setFocus(Qt::OtherFocusReason);
}

void TfrmBreve::closeEvent(QCloseEvent* e) {
    if (!issuerRead_) {
        CardForm::closeEvent(e);
        return;
    }
    QHash<QString, QString> values;
    for (const BreveIssuerKey& k : breveIssuerKeys()) values[k.field] = controlText(twin_->controlName(k.field));
    // An issuer that cannot be stored is reported; the form closes all the same.
    if (!writeBreveIssuer(values)) Messages::error(breveIssuerWriteFailure(), this);
    CardForm::closeEvent(e);
}

// ---------------------------------------------------------------------------
// Sections and pages.

void TfrmBreve::showLinesPage(int page) {
    page_ = qBound(1, page, kBrevePages);
    for (int k = 0; k < kBrevePages; ++k) grpPage[static_cast<size_t>(k)]->setVisible(k + 1 == page_);
}

void TfrmBreve::imgAvantiClick(int page) {
    if (page < 1 || page >= kBrevePages) return;
    showLinesPage(page + 1);
    txtQuant[static_cast<size_t>(page * kBreveLinesPerPage)]->setFocus(Qt::OtherFocusReason);
}

void TfrmBreve::imgIndietroClick(int page) {
    if (page <= 1 || page > kBrevePages) return;
    showLinesPage(page - 1);
    txtQuant[static_cast<size_t>((page - 2) * kBreveLinesPerPage)]->setFocus(Qt::OtherFocusReason);
}

void TfrmBreve::reveal(QWidget* f) {
    // A field on a hidden line page brings its page into view.
    for (int k = 0; k < kBrevePages; ++k)
        if (grpPage[static_cast<size_t>(k)]->isAncestorOf(f)) showLinesPage(k + 1);
}

// ---------------------------------------------------------------------------
// Archive commands.

void TfrmBreve::cmdNuovoClick() {
    const std::optional<QString> inizio = readBreveInizio(*twin_);
    if (!inizio) {
        Messages::refusal(breveSettingsReadFailure(QStringLiteral("il numero iniziale")), this);
        return;
    }
    const QString& start = *inizio;
    const qint64 stored = Archive(twin_->archivePath(), twin_->layout()).count();
    if (stored < 0) {
        Messages::error(archiveErrorText(twin_->archivePath()), this);
        return;
    }
    // Checked before the form is cleared, so that a refusal leaves it as it was.
    const DocumentNumber number = nextDocumentNumber(start, stored);
    if (!number.ok) {
        Messages::warning(number.message, this);
        return;
    }
    lblInizio->setText(trimmed(start).isEmpty() ? QStringLiteral("1") : start);
    PulisciScheda();
    txtNumFatt->setText(number.text);
    txtData->setText(dateText(Clock::today()));
    txtCliente->setFocus(Qt::OtherFocusReason);
}

void TfrmBreve::cmdSalvaDocumento() {
    btnFocus->setFocus(Qt::OtherFocusReason);
    const BreveRequired* failing =
        firstFailingBreveCheck(*twin_, [this](const QString& name) { return controlText(name); });
    if (failing) {
        Messages::warning(failing->message, this);
        if (QWidget* w = findChild<QWidget*>(failing->control)) {
            reveal(w);
            w->setFocus(Qt::OtherFocusReason);
        }
        return;
    }
    txtData->setText(normalisedDate(txtData->text()));
    // A value the totals cannot read is named, and nothing is stored.
    if (!cmdCalcolaClick()) return;
    navigator().save();
}

void TfrmBreve::browse(DocumentoBrowse command) {
    browseDocuments(this, twin_->archivePath(), twin_->layout(), command, breveBrowseStep);
}

// ---------------------------------------------------------------------------
// Totals.

bool TfrmBreve::cmdCalcolaClick() {
    if (!amountFieldsReady(this, [this](QLineEdit* f) { reveal(f); })) return false;
    // Lines whose rows are not made yet are empty, and stay so.
    const bool made = txtQuant.made();
    std::vector<BreveLineTexts> lines(kBreveLines);
    for (size_t i = 0; made && i < lines.size(); ++i) {
        lines[i].quant = txtQuant[i]->text();
        lines[i].prezzo = txtPrezzo[i]->text();
        lines[i].percSconto = txtPercSconto[i]->text();
        lines[i].importo = txtImporto[i]->text();
        lines[i].esente = chkEs[i]->isChecked();
    }
    const BreveTotals totals = computeBreveTotals(lines, txtPercIva->text());
    if (!totals.ok) {
        Messages::warning(totals.message, this);
        if (QWidget* w = control(totals.field)) {
            reveal(w);
            w->setFocus(Qt::OtherFocusReason);
        }
        return false;
    }
    for (size_t i = 0; made && i < lines.size(); ++i) {
        txtQuant[i]->setText(totals.lines[i].quant);
        txtPrezzo[i]->setText(totals.lines[i].prezzo);
        txtPercSconto[i]->setText(totals.lines[i].percSconto);
        txtImporto[i]->setText(totals.lines[i].importo);
    }
    txtPercIva->setText(totals.percIva);
    const QString values[] = {totals.totImponibile, totals.totImposta, totals.totIva, totals.totEsente,
                              totals.totFattura};
    for (int k = 0; k < breveTotalFields().size(); ++k)
        static_cast<QLineEdit*>(control(breveTotalFields().at(k)))->setText(values[k]);
    return true;
}

// ---------------------------------------------------------------------------
// Pickers and dialogs.

void TfrmBreve::cmdNumerazioneClick() { TfrmNumerazione_PB::open(this, twin_->token); }

void TfrmBreve::cmdGuidaClick() {
    const Help& h = help();
    showHelp(this, h.title ? h.title() : QString(), h.text ? h.text() : QString());
}

void TfrmBreve::cmdBloccoClick() {
    if (twin_->kind == BreveKind::Preventivo)
        TfrmDatiVeicolo_PB::open(this, twin_->blockToken);
    else
        TfrmDatiTrasporto_PB::open(this, twin_->blockToken);
}

void TfrmBreve::cmdTrovaClick() {
    const QString token = breveSearchToken(twin_->kind);
    if (twin_->kind == BreveKind::Preventivo)
        runWithToken<TfrmTrovaPreventivi_PB>(token);
    else
        runWithToken<TfrmTrovaDDT_PB>(token);
}

void TfrmBreve::cmdSospeseClick() {
    if (twin_->kind == BreveKind::Preventivo)
        runDialog<TfrmSospesi_PB>(this);
    else
        runDialog<TfrmSospesiDDT_PB>(this);
}

void TfrmBreve::cmdEsportaClick() {
    if (twin_->kind == BreveKind::Preventivo)
        runDialog<TfrmExpPreventivi_PB>(this);
    else
        runDialog<TfrmExpDDT_PB>(this);
}

void TfrmBreve::btnIvaDittaClick() { TfrmPartitaIva::open(this, trimmed(controlText(QStringLiteral("txtIvaDitta")))); }
void TfrmBreve::btnIvaClienteClick() {
    TfrmPartitaIva::open(this, trimmed(controlText(QStringLiteral("txtIvaCliente"))));
}
// An all-digit tax code is a VAT number and goes to its check.
void TfrmBreve::btnCodFiscDittaClick() { checkTaxCode(this, controlText(QStringLiteral("txtCodFiscDitta"))); }
void TfrmBreve::btnCodFiscClienteClick() { checkTaxCode(this, controlText(QStringLiteral("txtCodFiscCliente"))); }
void TfrmBreve::btnLogoClick() { TfrmLogo::open(this); }

void TfrmBreve::btnCancDittaClick() {
    // The issuer alone: payment, bank, IBAN and VAT rate stay. The settings file
    // learns of it when the form is closed.
    for (const char* field : kIssuer) setControlText(QStringLiteral("txt") + QLatin1String(field), QString());
    control(QStringLiteral("Ditta"))->setFocus(Qt::OtherFocusReason);
}

void TfrmBreve::impClienteClick() { runWithToken<TfrmTrovaClienti>(twin_->token); }
void TfrmBreve::impOggiClick() { txtData->setText(dateText(Clock::today())); }
void TfrmBreve::txtDataClick() { TfrmCalendario::open(this, QStringLiteral("dataddt_pb")); }

void TfrmBreve::setCustomer(const Record& customer) {
    auto f = [&customer](const char* name) { return clientiField(customer, QLatin1String(name)); };
    setControlText(QStringLiteral("txtCliente"), trimmed(f("Cognome") + QStringLiteral(" ") + f("Nome")));
    setControlText(QStringLiteral("txtViaCliente"), f("IndirizzoRes"));
    setControlText(QStringLiteral("txtCapCliente"), f("CapRes"));
    setControlText(QStringLiteral("txtCittaCliente"), f("ComuneRes"));
    setControlText(QStringLiteral("txtProvCliente"), f("ProvRes"));
    setControlText(QStringLiteral("txtCodFiscCliente"), f("CodFisc"));
    setControlText(QStringLiteral("txtIvaCliente"), f("PartitaIva"));
    // The estimate takes the customer's vehicle as well.
    if (twin_->kind == BreveKind::Preventivo)
        for (const BreveBlockField& b : twin_->block) setControlText(b.control, f(b.field.toLatin1().constData()));
}

void TfrmBreve::setDate(const QString& date) { txtData->setText(date); }

template <class Preventivo, class DDT>
void TfrmBreve::runTwinDialog() {
    if (twin_->kind == BreveKind::Preventivo)
        runDialog<Preventivo>(this);
    else
        runDialog<DDT>(this);
}

void TfrmBreve::cmdStampaClick() { runTwinDialog<TfrmStampaPrev_PB, TfrmStampaDDT_PB>(); }
void TfrmBreve::cmdAnteprimaClick() { runTwinDialog<TfrmAnteprimaPrev_PB, TfrmAnteprimaDDT_PB>(); }
void TfrmBreve::cmdPDFClick() { runTwinDialog<TfrmCrea_PDF_Prev_PB, TfrmCrea_PDF_DDT_PB>(); }

void TfrmBreve::impMagClick(int line) {
    if (line < 1 || line > kBreveLines) return;
    runDialog<TfrmImportaMagazzino_PB>(this, [&](TfrmImportaMagazzino_PB* dialog) {
        dialog->lblMemory->setText(TfrmImportaMagazzino_PB::token(twin_->kind, line));
        const QString quantity = trimmed(txtQuant[static_cast<size_t>(line - 1)]->text());
        if (!quantity.isEmpty()) dialog->txtQuant->setText(quantity);
    });
}

void TfrmBreve::setArticle(int line, const ImportedArticle& article) {
    if (line < 1 || line > kBreveLines) return;
    const size_t i = static_cast<size_t>(line - 1);
    const RecordLayout& l = twin_->layout();
    // Code and description are cut to their fields at once, so what is shown is
    // what a save stores; the price is left to the price field's own check,
    // which never cuts an amount.
    txtCodice[i]->setText(
        article.codice.left(l.at(l.require(breveLineField(QStringLiteral("Codice"), line))).capacity));
    txtDesc[i]->setText(
        article.descrizione.left(l.at(l.require(breveLineField(QStringLiteral("Desc"), line))).capacity));
    txtPrezzo[i]->setText(article.prezzo);
    // A new price makes the line's amount and the totals stale, as typing one does.
    for (const QString& name : breveAmountClears(BreveAmount::Prezzo, line)) setControlText(name, QString());
}

void TfrmBreve::setBlock(const QList<QPair<QString, QString>>& writes) {
    for (const auto& w : writes) setControlText(w.first, w.second);
}

bool TfrmBreve::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() != QEvent::KeyPress) return CardForm::eventFilter(watched, e);
    const auto a = amounts_.find(watched);
    if (a == amounts_.end()) return CardForm::eventFilter(watched, e);
    const auto* k = static_cast<QKeyEvent*>(e);
    const auto [family, line] = a->second;
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        if (QWidget* w = findChild<QWidget*>(breveAmountEnterTarget(family, line))) w->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) return CardForm::eventFilter(watched, e);
    // Every key makes the results that depend on the field stale. What the key
    // may type is the amount field's own rule (installAmounts).
    for (const QString& name : breveAmountClears(family, line)) setControlText(name, QString());
    return CardForm::eventFilter(watched, e);
}

}  // namespace kv
