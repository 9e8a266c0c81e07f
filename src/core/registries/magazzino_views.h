#pragma once
// What the warehouse shows of its articles outside the article card: the
// under-stock list, the goods inventory with its total, the export columns,
// the printed card and the web search for an article.
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

#include "common/record_layout.h"
#include "common/record_list.h"
#include "registries/registry_export.h"

namespace kv {

// The line of the article search and of the under-stock list: code (30), "  ",
// make and model joined by a blank (40),
// "  Costo: ", cost (12), "  Giacenza: ", stock (12), "  Note: ", the notes
// whole (from character 126). Cost and stock as stored.
QString magazzinoLine(const Record& article);
// An article is under stock when its stock is at most its minimum stock; a
// stock or minimum that is not a number sets the article aside.
ListVerdict sottoscortaVerdict(const Record& article);
RecordList sottoscortaList(const QString& path);
QString sottoscortaCaption();  // " Materiali in esaurimento"
QString sottoscortaTitle();    // the print title

// The goods inventory, of every article or of one category: `tipologia` as
// typed, blank for every article; otherwise an article is listed when its
// category is not blank and holds `tipologia` (A-Z folded, not trimmed).
struct InventarioMerce {
    RecordList list;                                    // lines in file order; `skipped` names the values left out
                                                        // of the total
    QString titolo;                                     // the selection shown: "Tutti gli articoli in magazzino." or
                                                        // the category
    QString totale = QString::fromUtf8("\u20ac 0,00");  // "€ " and the sum of the stored values
    bool complete() const { return list.complete(); }
};
InventarioMerce inventarioMerce(const QString& path, const QString& tipologia);
// The inventory line: code (30), "  ", make and model (40), "  Costo: € ", cost
// (12), "  Giacenza: ", stock (12), "  Valore: € ", the value whole.
QString inventarioLine(const Record& article);
// "Il presente inventario contiene n articoli."
QString inventarioCountText(int articles);
// "Inventario merce - Tipologia: " and the selection shown.
QString inventarioPrintTitle(const QString& titolo);
// The printed lines: the list's lines, a line of 26 hyphens and
// "VALORE TOTALE: " with the total.
QStringList inventarioPrintLines(const QStringList& lines, const QString& totale);

// The export "Magazzino.xls": 23 columns.
const RegistryExport& magazzinoExport();

// The printed card: its title and 24 rows from the card's controls, `text`
// giving a control's or hidden label's text by its name ("txtCodice",
// "memConsumo").
QString magazzinoCardTitle();
CardPrintRows magazzinoCardRows(const std::function<QString(const QString& control)>& text);

// The web search for an article: the search address with the brand, a blank and
// the model (each trimmed) as its query, percent-encoded.
QUrl articleWebSearchUrl(const QString& marca, const QString& modello);
// The search engine's name, as the hint and the failure warning give it.
QString webSearchEngineName();
// The warning of a web search that the desktop could not hand to the browser.
QString webSearchFailureText();

}  // namespace kv
