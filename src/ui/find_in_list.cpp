#include "ui/find_in_list.h"

#include <QFont>
#include <QFontDatabase>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>

#include "common/text.h"
#include "ui/reports/list_print.h"
#include "ui/field_helpers.h"
#include "common/list_text.h"
#include "ui/messages.h"

namespace kv {

void enterClicks(QPushButton* button) {
    // Not the dialog's default button: Enter in a field never presses it.
    button->setAutoDefault(false);
    enterRuns(button, [button] { button->click(); });
}

void applyListLook(QListWidget* list) {
    QFont f(QStringLiteral("Courier New"), 12);
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    if (!QFontInfo(f).fixedPitch()) {
        QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        fixed.setPointSize(12);
        f = fixed;
    }
    list->setFont(f);
    QPalette pal = list->palette();
    pal.setColor(QPalette::Text, QColor(0xFF000000u));
    list->setPalette(pal);
    list->setWordWrap(false);
    list->setUniformItemSizes(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void fillRecordList(QListWidget* list, std::vector<ListEntry> entries, bool sorted) {
    if (sorted)
        std::stable_sort(entries.begin(), entries.end(),
                         [](const ListEntry& a, const ListEntry& b) { return sortedListLess(a.line, b.line); });
    list->setUpdatesEnabled(false);
    list->clear();
    for (const ListEntry& e : entries) {
        auto* item = new QListWidgetItem(e.line);
        item->setData(Qt::UserRole, e.position);
        list->addItem(item);
    }
    list->setUpdatesEnabled(true);
}

QStringList listLines(const QListWidget* list) {
    QStringList out;
    out.reserve(list->count());
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

qint64 selectedPosition(const QListWidget* list) {
    const auto selected = list->selectedItems();
    if (selected.isEmpty()) return 0;
    return selected.first()->data(Qt::UserRole).toLongLong();
}

void useSelectedRecord(QWidget* dialog, const QListWidget* list, const QString& archivePath, const RecordLayout& layout,
                       const std::function<void(qint64, const Record&)>& use) {
    const qint64 position = selectedPosition(list);
    if (position <= 0) return;
    Record record(layout);
    if (!readArchiveRecord(archivePath, layout, position, record))
        Messages::plain(archiveErrorText(archivePath), dialog);
    else if (use)
        use(position, record);
}

void reportScan(const ScanOutcome& outcome, QWidget* dialog, const QString& notDone) {
    if (outcome.status == ScanOutcome::Status::OpenFailed)
        Messages::plain(archiveErrorText(outcome.path), dialog);
    else if (!outcome.complete())
        Messages::plain(scanStoppedText(outcome, notDone), dialog);
}

void reportListScan(const ScanOutcome& outcome, QWidget* dialog) {
    reportScan(outcome, dialog, QString::fromUtf8("L'elenco non \u00e8 stato compilato."));
}

void findNextLine(QWidget* dialog, QListWidget* list, const QString& typed, QString& lastKey) {
    if (list->count() == 0) {
        Messages::plain(QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce."), dialog);
        return;
    }
    int selected = list->selectedItems().isEmpty() ? -1 : list->currentRow();
    if (selected < 0) {
        selected = 0;
        list->setCurrentRow(0);
    }
    const int hit = findInList(listLines(list), selected, typed, lastKey);
    if (hit >= 0) {
        list->setCurrentRow(hit);
        list->scrollToItem(list->item(hit));
    }
}

FindInList::FindInList(QWidget* dialog, QListWidget* list, QLineEdit* findBox, QPushButton* findButton)
    : QObject(dialog), dialog_(dialog), list_(list), box_(findBox) {
    enterMovesTo(findBox, findButton);
    connect(findButton, &QPushButton::clicked, this, [this] { find(); });
}

void FindInList::reset() {
    lastKey_.clear();
    box_->clear();
}

void FindInList::find() { findNextLine(dialog_, list_, box_->text(), lastKey_); }

}  // namespace kv

#include <QDialog>
#include <QLinearGradient>
#include <QPainter>
#include <QLabel>

namespace kv {

ListPanel buildListPanel(QWidget* dialog, QWidget* panel) {
    ListPanel p;
    p.panel = panel;
    auto label = [panel](const char* name, const QString& text, int x, int y) {
        auto* l = new QLabel(text, panel);
        l->setObjectName(QLatin1String(name));
        QFont f(QStringLiteral("Verdana"));
        f.setPointSize(9);
        l->setFont(f);
        l->move(x, y);
        l->adjustSize();
        return l;
    };
    p.lblRigo01 = label("lblRigo01",
                        QString::fromUtf8("Immettere una o pi\u00f9 parole consecutive presenti nella scheda in elenco "
                                          "da cercare e premere il pulsante Trova."),
                        8, 8);
    p.lblRigo02 = label("lblRigo02",
                        QStringLiteral("Per spostarsi sulla voce successiva contenente la stessa chiave di ricerca, "
                                       "fare di nuovo clic su Trova."),
                        8, 26);
    p.txtTrova = new QLineEdit(panel);
    p.txtTrova->setObjectName(QStringLiteral("txtTrova"));
    QFont bold(QStringLiteral("Verdana"));
    bold.setPointSize(12);
    bold.setBold(true);
    p.txtTrova->setFont(bold);
    p.txtTrova->setGeometry(16, 56, 689, 26);
    // A find text pasted is trimmed and made one line, as in every field.
    applyPasteRules(p.txtTrova);
    p.btnTrova = new QPushButton(QStringLiteral("Trova"), panel);
    p.btnTrova->setObjectName(QStringLiteral("btnTrova"));
    p.btnTrova->setGeometry(712, 54, 105, 30);
    p.lstRecords = new QListWidget(panel);
    p.lstRecords->setObjectName(QStringLiteral("lstRecords"));
    p.lstRecords->setGeometry(16, 96, 801, 350);
    applyListLook(p.lstRecords);
    p.lblRigo03 = label(
        "lblRigo03", QStringLiteral("Per richiamare i dati di una scheda, selezionarla con un doppio clic."), 16, 454);
    QPalette crimson = p.lblRigo03->palette();
    crimson.setColor(QPalette::WindowText, QColor(0xDC, 0x14, 0x3C));
    p.lblRigo03->setPalette(crimson);
    p.btnChiudi = new QPushButton(QStringLiteral("Chiudi"), panel);
    p.btnChiudi->setObjectName(QStringLiteral("btnChiudi"));
    p.btnChiudi->setGeometry(8, 488, 150, 30);
    p.btnStampa = new QPushButton(QStringLiteral("Stampa"), panel);
    p.btnStampa->setObjectName(QStringLiteral("btnStampa"));
    p.btnStampa->setGeometry(675, 488, 150, 30);
    p.lblTrovate = new QLabel(QStringLiteral("Il presente elenco contiene 0 schede."), panel);
    p.lblTrovate->setObjectName(QStringLiteral("lblTrovate"));
    p.lblTrovate->setAlignment(Qt::AlignCenter);
    QPalette darkCyan = p.lblTrovate->palette();
    darkCyan.setColor(QPalette::WindowText, QColor(0x00, 0x8B, 0x8B));
    p.lblTrovate->setPalette(darkCyan);
    p.lblTrovate->setGeometry(170, 488, 493, 30);
    p.lblTrovate->hide();
    for (QPushButton* b : {p.btnTrova, p.btnChiudi, p.btnStampa}) enterClicks(b);
    // Tab order: find box, list, print, then find and close.
    QWidget::setTabOrder(p.txtTrova, p.lstRecords);
    QWidget::setTabOrder(p.lstRecords, p.btnStampa);
    QWidget::setTabOrder(p.btnStampa, p.btnTrova);
    QWidget::setTabOrder(p.btnTrova, p.btnChiudi);
    p.finder = new FindInList(dialog, p.lstRecords, p.txtTrova, p.btnTrova);
    return p;
}

namespace {
class ListWindowBackground : public QWidget {
public:
    explicit ListWindowBackground(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        lower();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, QColor(0x20, 0x20, 0x20));
        g.setColorAt(1, Qt::white);
        p.fillRect(rect(), g);
    }
};
}  // namespace

void setupListWindow(QWidget* dialog, const QString& caption) {
    dialog->setWindowTitle(caption);
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    dialog->setFixedSize(862, 560);
    auto* bg = new ListWindowBackground(dialog);
    bg->setGeometry(0, 0, 862, 560);
}

}  // namespace kv

namespace kv {

void printList(QWidget* parent, const QString& title, const QStringList& lines) {
    ListPrint::print(title, lines, parent);
}

}  // namespace kv
