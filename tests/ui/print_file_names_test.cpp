// The name a print to a file is offered under, as the print dialog shows it:
// each registry card by its kind and its code, or its number where it has no
// code, and who it is of; each list by its own title; each document (work card,
// transport document, estimate, invoice) by its kind, number and date. A second
// print of another card, list or document so never meets the first one's file,
// and a code with a path separator makes no path. One table of the card kinds,
// one of the lists, one of the documents.
#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

#include "common/program_folder.h"
#include "common/record_layout.h"
#include "reports/print_file_name.h"
#include "dialogs/codici.h"
#include "dialogs/esenzioni.h"
#include "documents/ddt.h"
#include "documents/preventivi.h"
#include "documents/stampadocumento.h"
#include "documents/trovadocumento.h"
#include "einvoice/fatturexml.h"
#include "einvoice/importadocumento.h"
#include "einvoice/importalav.h"
#include "einvoice/riepcosti.h"
#include "einvoice/sospese.h"
#include "einvoice/stampafat.h"
#include "einvoice/trovafatturexml.h"
#include "registries/attrezzature.h"
#include "registries/attrezzature_record.h"
#include "registries/clienti.h"
#include "registries/clienti_record.h"
#include "registries/disponibili.h"
#include "registries/flotta.h"
#include "registries/flotta_record.h"
#include "registries/fornitori.h"
#include "registries/fornitori_record.h"
#include "registries/magazzino.h"
#include "registries/magazzino_record.h"
#include "registries/ricontatta.h"
#include "registries/ricontattafor.h"
#include "registries/riepilogo.h"
#include "registries/scadenze.h"
#include "registries/sottoscorta.h"
#include "registries/trovaattrezzature.h"
#include "registries/trovaclienti.h"
#include "registries/trovaflotta.h"
#include "registries/trovafornitori.h"
#include "registries/trovamagazzino.h"
#include "registries/valoretotale.h"
#include "schedule/confermati.h"
#include "schedule/scadenza_record.h"
#include "schedule/scadenzario.h"
#include "schedule/trovascadenzario.h"
#include "shortdocs/breve_form.h"
#include "shortdocs/sospesibreve.h"
#include "shortdocs/stampa_pb.h"
#include "shortdocs/trovabreve.h"
#include "support/test_files.h"
#include "support/test_support.h"
#include "ui/field_helpers.h"
#include "ui/forms.h"
#include "workcards/dariconsegnare.h"
#include "workcards/importamagazzinodoc.h"
#include "workcards/lavoro.h"
#include "workcards/stampadet.h"
#include "workcards/stampalav.h"
#include "workcards/rieplavoro.h"
#include "workcards/trovalavoro.h"

using namespace kv;

namespace {

class PrintFileNames : public kvtest::UiTest {
protected:
    // Runs `print` and answers its print dialog with "Annulla"; the file the
    // dialog offered for a print to a file.
    QString offeredByPrint(const std::function<void()>& print) {
        QString offered = QStringLiteral("(no print dialog)");
        modal.scripts.push_back([&offered](QDialog* d) {
            auto* dialog = qobject_cast<QPrintDialog*>(d);
            EXPECT_NE(dialog, nullptr);
            if (!dialog) return int(QDialog::Rejected);
            dialog->show();
            kvtest::settle();
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
            EXPECT_NE(name, nullptr);
            if (name) offered = name->text();
            dialog->hide();
            return int(QDialog::Rejected);
        });
        print();
        EXPECT_EQ(modal.unexpected, 0);
        EXPECT_TRUE(modal.scripts.empty());
        return offered;
    }
    // The same for a preview, whose print dialog the preview's printer opens.
    QString offeredByPreview(const std::function<void()>& preview) {
        QString offered = QStringLiteral("(no preview)");
        modal.scripts.push_back([&offered](QDialog* d) {
            auto* dialog = qobject_cast<QPrintPreviewDialog*>(d);
            EXPECT_NE(dialog, nullptr);
            if (dialog) offered = dialog->printer()->outputFileName();
            return int(QDialog::Rejected);
        });
        preview();
        EXPECT_EQ(modal.unexpected, 0);
        return offered;
    }
};

// ---------------------------------------------------------------------------
// The cards: the second of two stored cards, shown by "»", its code holding a
// character a file name cannot hold where the card has a code.

struct CardRow {
    const char* name;
    std::function<QString()> archive;
    const RecordLayout& (*layout)();
    std::vector<std::pair<const char*, const char*>> fields;  // of both cards
    std::function<RegistryCardForm*()> open;
    const char* file;
};

template <class Form>
RegistryCardForm* showCard() {
    auto* f = Forms::get<Form>();
    f->show();
    return f;
}

RegistryCardForm* showScadenzario() {
    auto* f = Forms::get<TfrmScadenzario>();
    f->show();
    f->txtAnno->setText(QStringLiteral("2026"));
    QTest::mouseClick(f->btnApri, Qt::LeftButton);
    return f;
}

const CardRow kCards[] = {
    {"Cliente",
     clientiArchivePath,
     clientiLayout,
     {{"Cognome", "Rossi"}, {"Nome", "Mario"}, {"Targa", "AB123CD"}},
     showCard<TfrmClienti>,
     "Cliente 2 Rossi Mario.pdf"},
    {"Automezzo",
     flottaArchivePath,
     flottaLayout,
     {{"Targa", "AB/123 CD"}, {"Marca", "Fiat"}},
     showCard<TfrmFlotta>,
     "Automezzo AB-123 CD.pdf"},
    {"Articolo",
     magazzinoArchivePath,
     magazzinoLayout,
     {{"Codice", "FLT/100"}, {"Descrizione", "Filtro olio"}},
     showCard<TfrmMagazzino>,
     "Articolo FLT-100.pdf"},
    {"Fornitore",
     fornitoriArchivePath,
     fornitoriLayout,
     {{"Ditta", "Ricambi Bianchi S.r.l."}},
     showCard<TfrmFornitori>,
     "Fornitore 2 Ricambi Bianchi S.r.l.pdf"},
    {"Attrezzatura",
     attrezzatureArchivePath,
     attrezzatureLayout,
     {{"Codice", "ATT:7"}, {"Tipologia", "Ponte"}},
     showCard<TfrmAttrezzature>,
     "Attrezzatura ATT-7.pdf"},
    {"Scadenza",
     [] { return scadenzaArchivePath(QStringLiteral("2026")); },
     scadenzaLayout,
     {{"Giorno", "07"},
      {"Mese", "Marzo"},
      {"Anno", "2026"},
      {"Data", "07/03/2026"},
      {"Avviso", "10"},
      {"Targa", "AB123CD"}},
     showScadenzario,
     "Scadenza manutenzione 2 AB123CD.pdf"},
};

class CardPrintFileNames : public PrintFileNames, public ::testing::WithParamInterface<CardRow> {};

TEST_P(CardPrintFileNames, EachCardIsOfferedUnderItsKindAndCode) {
    const CardRow& row = GetParam();
    Record card(row.layout());
    for (const auto& [field, value] : row.fields) card.set(QLatin1String(field), QString::fromUtf8(value));
    kvtest::writeArchive(row.archive(), std::vector<Record>{card, card});
    RegistryCardForm* f = row.open();
    QTest::mouseClick(namedControl(f, QStringLiteral("cmdUltimo")), Qt::LeftButton);
    ASSERT_EQ(f->lblPosizione->text(), QStringLiteral("2"));
    ASSERT_TRUE(messages.shown.empty()) << messages.last().toStdString();

    const QString expected = ProgramFolder::file(QString::fromUtf8(row.file));
    EXPECT_EQ(offeredByPrint([f] { QTest::mouseClick(f->cmdStampa, Qt::LeftButton); }), expected);
    if (f->cmdAnteprima)  // the cards that have a preview
        EXPECT_EQ(offeredByPreview([f] { QTest::mouseClick(f->cmdAnteprima, Qt::LeftButton); }), expected);
}

INSTANTIATE_TEST_SUITE_P(EveryCard, CardPrintFileNames, ::testing::ValuesIn(kCards),
                         [](const ::testing::TestParamInfo<CardRow>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The lists: each list dialog's "Stampa", with the lines it shows.

// A summary of one line, as its menu would have made it.
template <class Summary>
class OneLineSummary : public Summary {
public:
    OneLineSummary() : Summary(nullptr) {
        this->showSummary({{QStringLiteral("Doc. n. 00001"), 1}}, QStringLiteral("1,00"), QStringLiteral("01/01/2026"),
                          QStringLiteral("31/01/2026"));
    }
};

template <class Dialog, class... Args>
std::function<void()> stampa(Args... args) {
    return [args...] {
        Dialog d(nullptr, args...);
        d.btnStampaClick();
    };
}

struct ListRow {
    const char* name;
    std::function<void()> print;
    const char* file;
};

const ListRow kLists[] = {
    {"TrovaClienti", stampa<TfrmTrovaClienti>(), "Riepilogo clienti.pdf"},
    {"Ricontatta", stampa<TfrmRicontatta>(), "Riepilogo clienti da ricontattare.pdf"},
    {"TrovaFlotta", stampa<TfrmTrovaFlotta>(), "Riepilogo parco automezzi.pdf"},
    {"Disponibili", stampa<TfrmDisponibili>(), "Riepilogo automezzi in vendita.pdf"},
    {"TrovaMagazzino", stampa<TfrmTrovaMagazzino>(), "Riepilogo articoli in magazzino.pdf"},
    {"Sottoscorta", stampa<TfrmSottoscorta>(), "Materiali in esaurimento.pdf"},
    {"Riepilogo",
     [] {
         TfrmRiepilogo d(nullptr);
         d.titTipologia->setText(QStringLiteral("Filtri/olio"));
         d.btnStampaClick();
     },
     "Inventario merce - Tipologia- Filtri-olio.pdf"},
    {"ImportaMagazzinoDoc",
     [] {
         TfrmImportaMagazzinoDoc d(nullptr);
         d.btnStampaClick();
     },
     "Riepilogo articoli in magazzino.pdf"},
    {"TrovaFornitori", stampa<TfrmTrovaFornitori>(), "Riepilogo Fornitori.pdf"},
    {"RicontattaFor", stampa<TfrmRicontattaFor>(), "Riepilogo Fornitori da ricontattare.pdf"},
    {"TrovaAttrezzature", stampa<TfrmTrovaAttrezzature>(), "Riepilogo attrezzature in inventario.pdf"},
    {"Scadenze", stampa<TfrmScadenze>(), "Riepilogo revisioni in scadenza o scadute.pdf"},
    {"Scadute", stampa<TfrmScadute>(), "Riepilogo revisioni scadute.pdf"},
    {"ValoreTotale", stampa<TfrmValoreTotale>(), "Valore totale attrezzature- \u20ac 0,00.pdf"},
    {"TrovaScadenzario", stampa<TfrmTrovaScadenzario>(), "Riepilogo scadenze manutenzioni.pdf"},
    {"Confermati", stampa<TfrmConfermati>(), "Riepilogo manutenzioni da effettuare.pdf"},
    {"NonConfermati", stampa<TfrmNonConfermati>(), "Riepilogo manutenzioni effettuate.pdf"},
    {"DaConfermare", stampa<TfrmDaConfermare>(), "Riepilogo appuntamenti da confermare.pdf"},
    {"TrovaLavoro", stampa<TfrmTrovaLavoro>(), "Riepilogo Schede di Lavoro emesse.pdf"},
    {"DaRiconsegnare", stampa<TfrmDaRiconsegnare>(), "Riepilogo veicoli non riconsegnati.pdf"},
    {"RiepLavoro",
     [] {
         OneLineSummary<TfrmRiepLavoro> d;
         d.titTipologia->setText(QStringLiteral("Rossi"));
         d.btnStampaClick();
     },
     "Riepilogo Schede di Lavoro - Cliente- Rossi.pdf"},
    {"TrovaDDT", stampa<TfrmTrovaDDT>(), "Riepilogo DDT.pdf"},
    {"TrovaPreventivi", stampa<TfrmTrovaPreventivi>(), "Riepilogo preventivi di vendita.pdf"},
    {"TrovaDDTBrevi", stampa<TfrmTrovaDDT_PB>(), "Riepilogo Documenti di Trasporto emessi.pdf"},
    {"TrovaPreventiviBrevi", stampa<TfrmTrovaPreventivi_PB>(), "Riepilogo preventivi emessi.pdf"},
    {"SospesiDDTBrevi", stampa<TfrmSospesiDDT_PB>(), "Riepilogo DDT relativi a carichi non consegnati.pdf"},
    {"SospesiPreventiviBrevi", stampa<TfrmSospesi_PB>(), "Riepilogo preventivi in sospeso.pdf"},
    {"TrovaFattureXML", stampa<TfrmTrovaFattureXML>(), "Riepilogo fatture in archivio.pdf"},
    {"Sospese", stampa<TfrmSospese>(), "Riepilogo fatture non saldate.pdf"},
    {"ImportaDDT", stampa<TfrmImportaDDT>(), "Riepilogo DDT.pdf"},
    {"ImportaLav", stampa<TfrmImportaLav>(), "Riepilogo Schede di Lavoro emesse.pdf"},
    {"RiepCosti",
     [] {
         OneLineSummary<TfrmRiepCosti> d;
         d.btnStampaClick();
     },
     "Riepilogo incassi percepiti.pdf"},
    {"CodiciProvince", stampa<TfrmCodici>(CodeList::Provincia), "Tabella province italiane.pdf"},
    {"CodiciNatura", stampa<TfrmCodici>(CodeList::Natura), "Tabella natura non imponibilit\u00e0 IVA.pdf"},
    {"Esenzioni", stampa<TfrmEsenzioni>(TfrmEsenzioni::Member::DDT), "Tabella natura non imponibilit\u00e0 IVA.pdf"},
};

class ListPrintFileNames : public PrintFileNames, public ::testing::WithParamInterface<ListRow> {};

TEST_P(ListPrintFileNames, EachListIsOfferedUnderItsTitle) {
    const ListRow& row = GetParam();
    EXPECT_EQ(offeredByPrint(row.print), ProgramFolder::file(QString::fromUtf8(row.file)));
}

INSTANTIATE_TEST_SUITE_P(EveryList, ListPrintFileNames, ::testing::ValuesIn(kLists),
                         [](const ::testing::TestParamInfo<ListRow>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The documents: each print dialog of a document, over a form that shows its
// number and a date with the slashes a file name cannot hold.

struct DocumentRow {
    const char* name;
    std::function<void()> fill;        // the form shown, its number and date typed
    std::function<PageModel()> pages;  // the print dialog's pages
    const char* file;
};

template <class Dialog>
std::function<PageModel()> pagesOf() {
    return [] {
        Dialog d(nullptr);
        return d.pages();
    };
}

template <class Form>
std::function<void()> documento(const char* number) {
    return [number] {
        auto* f = Forms::get<Form>();
        f->show();
        f->txtNumero->setText(QString::fromUtf8(number));
        f->txtData->setText(QStringLiteral("17/12/2026"));
    };
}

std::function<void()> breve(BreveKind kind) {
    return [kind] {
        TfrmBreve* f = breveForm(kind);
        f->show();
        f->txtNumFatt->setText(QStringLiteral("  7 "));
        f->txtData->setText(QStringLiteral("17/12/2026"));
    };
}

const DocumentRow kDocuments[] = {
    {"DDTFronte", documento<TfrmDDT>("12"), pagesOf<TfrmStampaDDT_Fronte>(), "DDT n. 12 del 17-12-2026 fronte.pdf"},
    {"DDTRetro", documento<TfrmDDT>("12"), pagesOf<TfrmStampaDDT_Retro>(), "DDT n. 12 del 17-12-2026 retro.pdf"},
    {"PreventivoFronte", documento<TfrmPreventivi>("3/B"), pagesOf<TfrmStampaPreventivo_Fronte>(),
     "Preventivo n. 3-B del 17-12-2026 fronte.pdf"},
    {"PreventivoRetro", documento<TfrmPreventivi>("3"), pagesOf<TfrmStampaPreventivo_Retro>(),
     "Preventivo n. 3 del 17-12-2026 retro.pdf"},
    {"DDTBreve", breve(BreveKind::DDT), pagesOf<TfrmStampaDDT_PB>(), "DDT n. 7 del 17-12-2026.pdf"},
    {"PreventivoBreve", breve(BreveKind::Preventivo), pagesOf<TfrmStampaPrev_PB>(),
     "Preventivo n. 7 del 17-12-2026.pdf"},
    {"SchedaLavoro",
     [] {
         auto* f = Forms::get<TfrmLavoro>();
         f->show();
         f->txtNumScheda->setText(QStringLiteral("45"));
         f->txtData->setText(QStringLiteral("17/12/2026"));
     },
     pagesOf<TfrmStampaLav>(), "Scheda di lavoro n. 45 del 17-12-2026.pdf"},
    {"SchedaLavoroDettaglio",
     [] {
         auto* f = Forms::get<TfrmLavoro>();
         f->show();
         f->txtNumScheda->setText(QStringLiteral("45"));
         f->txtData->setText(QString());
     },
     pagesOf<TfrmStampaDet>(), "Scheda di lavoro n. 45.pdf"},
    {"Fattura",
     [] {
         auto* f = Forms::get<TfrmFattureXML>();
         f->show();
         f->txtNumero->setText(QStringLiteral("2026/18"));
         f->txtData->setText(QStringLiteral("17/12/2026"));
     },
     pagesOf<TfrmStampaFat>(), "Fattura n. 2026-18 del 17-12-2026.pdf"},
};

class DocumentPrintFileNames : public PrintFileNames, public ::testing::WithParamInterface<DocumentRow> {};

TEST_P(DocumentPrintFileNames, EachDocumentIsOfferedUnderItsKindNumberAndDate) {
    const DocumentRow& row = GetParam();
    row.fill();
    const PageModel pages = row.pages();
    ASSERT_FALSE(pages.pages.isEmpty());
    EXPECT_EQ(printFileName(pages.fileName), QString::fromUtf8(row.file));
}

INSTANTIATE_TEST_SUITE_P(EveryDocument, DocumentPrintFileNames, ::testing::ValuesIn(kDocuments),
                         [](const ::testing::TestParamInfo<DocumentRow>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
