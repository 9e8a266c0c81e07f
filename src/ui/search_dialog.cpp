#include "ui/search_dialog.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>

#include "common/fixed_field.h"
#include "common/text.h"
#include "ui/field_helpers.h"
#include "ui/list_dialog.h"
#include "ui/messages.h"
#include "common/record_scan.h"

namespace kv {
namespace {

QFrame* makePanel(QWidget* dialog, const char* name) {
    auto* p = new QFrame(dialog);
    p->setObjectName(QLatin1String(name));
    p->setGeometry(14, 15, 833, 529);
    p->setAutoFillBackground(true);
    QPalette pal = p->palette();
    pal.setColor(QPalette::Window, QColor(0xF4, 0xF4, 0xF4));
    p->setPalette(pal);
    p->setFrameShape(QFrame::StyledPanel);
    return p;
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, int x, int y) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->move(x, y);
    l->adjustSize();
    return l;
}

}  // namespace

SearchDialog::SearchDialog(QWidget* owner, SearchSetup setup) : QDialog(owner), setup_(std::move(setup)) {
    setupListWindow(this, setup_.caption);

    panAvvio = makePanel(this, "panAvvio");
    makeLabel(panAvvio, "lblRigo04",
              QString::fromUtf8("Immettere nei campi prescelti una o pi\u00f9 parole consecutive presenti nelle schede "
                                "da trovare e premere il pulsante Cerca."),
              8, 8);
    makeLabel(panAvvio, "lblRigo05", QStringLiteral("Lasciare in bianco tutti gli altri campi."), 8, 26);
    makeLabel(
        panAvvio, "lblRigo06",
        QString::fromUtf8("Per ogni ricerca \u00e8 possibile utilizzare uno o pi\u00f9 campi contemporaneamente."), 8,
        44);

    // Criteria: the first eight in two columns of four rows, the others one per row.
    int y = 76;
    const int n = static_cast<int>(setup_.criteria.size());
    for (int i = 0; i < n; ++i) {
        const SearchCriterion& c = setup_.criteria[static_cast<size_t>(i)];
        const bool twoColumns = i < 8;
        // The panel is widened below (widenListWindow): the fields fill its width.
        const int full = kListWindowWidth - 61;
        const int half = (full - 15) / 2;
        const int x = twoColumns && i % 2 == 1 ? 16 + half + 15 : 16;
        const int w = twoColumns ? half : full;
        auto* cap = new QLabel(c.caption, panAvvio);
        cap->setObjectName(QStringLiteral("lblCampo") + RecordLayout::lineNo(i + 1));
        cap->move(x, y);
        cap->adjustSize();
        auto* edit = new QLineEdit(panAvvio);
        edit->setObjectName(c.edit);
        edit->setGeometry(x, y + 18, w, 24);
        QString base = c.edit;
        if (base.startsWith(QLatin1String("txt"))) base = base.mid(3);
        addFocusHighlight(edit, QStringLiteral("eff") + base);
        // A criterion pasted is trimmed and made one line, as in every field.
        applyPasteRules(edit);
        criteria.push_back(edit);
        if (!twoColumns || i % 2 == 1 || i == n - 1) y += 56;
    }
    enterChain(std::vector<QWidget*>(criteria.begin(), criteria.end()), true);

    btnAnnulla = new QPushButton(QStringLiteral("Chiudi"), panAvvio);
    btnAnnulla->setObjectName(QStringLiteral("btnAnnulla"));
    btnAnnulla->setGeometry(8, 488, 150, 30);
    btnCerca = new QPushButton(QStringLiteral("Cerca"), panAvvio);
    btnCerca->setObjectName(QStringLiteral("btnCerca"));
    btnCerca->setGeometry(675, 488, 150, 30);
    lblAttendere = new QLabel(QStringLiteral("Ricerca schede in corso. Attendere..."), panAvvio);
    lblAttendere->setObjectName(QStringLiteral("lblAttendere"));
    lblAttendere->setAlignment(Qt::AlignCenter);
    QPalette darkCyan = lblAttendere->palette();
    darkCyan.setColor(QPalette::WindowText, QColor(0x00, 0x8B, 0x8B));
    lblAttendere->setPalette(darkCyan);
    lblAttendere->setGeometry(170, 488, 493, 30);
    lblAttendere->hide();
    lblConta = new QLabel(QStringLiteral("0"), panAvvio);
    lblConta->setObjectName(QStringLiteral("lblConta"));
    lblConta->hide();
    lblMemory = new QLabel(panAvvio);
    lblMemory->setObjectName(QStringLiteral("lblMemory"));
    lblMemory->hide();
    for (QPushButton* b : {btnAnnulla, btnCerca}) enterClicks(b);

    panContainer = makePanel(this, "panContainer");
    list_ = buildListPanel(this, panContainer);
    txtTrova = list_.txtTrova;
    btnTrova = list_.btnTrova;
    lstRecords = list_.lstRecords;
    lblTrovate = list_.lblTrovate;
    lblTrovate->show();
    btnStampa = list_.btnStampa;
    btnChiudi = list_.btnChiudi;
    panContainer->hide();
    widenListWindow(this, list_, {panAvvio, panContainer});
    const int delta = panAvvio->width() - 833;
    btnCerca->move(btnCerca->x() + delta, btnCerca->y());
    lblAttendere->resize(lblAttendere->width() + delta, lblAttendere->height());

    connect(btnCerca, &QPushButton::clicked, this, &SearchDialog::btnCercaClick);
    connect(btnAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnChiudi, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnStampa, &QPushButton::clicked, this, &SearchDialog::btnStampaClick);
    lstRecords->viewport()->installEventFilter(this);
}

QLineEdit* SearchDialog::criterion(const QString& editName) const {
    for (QLineEdit* e : criteria)
        if (e->objectName() == editName) return e;
    return nullptr;
}

void SearchDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (e->spontaneous()) return;
    list_.finder->reset();
    if (!criteria.empty() && panAvvio->isVisibleTo(this)) criteria.front()->setFocus(Qt::OtherFocusReason);
}

void SearchDialog::btnCercaClick() {
    struct InUse {
        int field;
        QString key;
    };
    std::vector<InUse> inUse;
    for (size_t i = 0; i < criteria.size(); ++i) {
        const QString typed = criteria[i]->text();
        if (trimBlanks(typed).isEmpty()) continue;
        inUse.push_back({setup_.layout->require(setup_.criteria[i].field), lowerAZ(typed)});
    }
    lblConta->setText(QString::number(inUse.size()));

    // The wait notice stands while the archive is read, and only then: drawn at
    // once, since the reading keeps events waiting, and gone whatever the outcome.
    lblAttendere->show();
    lblAttendere->repaint();
    std::vector<ListEntry> entries;
    lstRecords->clear();
    const ScanOutcome outcome = scanArchive(setup_.archivePath(), *setup_.layout, [&](qint64 k, const Record& r) {
        for (const InUse& c : inUse)
            if (!lowerAZ(r.get(c.field)).contains(c.key)) return true;
        entries.push_back({setup_.line(r), k});
        return true;
    });
    // An archive that cannot be read whole lists nothing: the criteria stay, and
    // the search is over.
    lblAttendere->hide();
    if (!outcome.complete()) {
        reportListScan(outcome, this);
        return;
    }
    fillRecordList(lstRecords, std::move(entries));
    lblTrovate->setText(setup_.countText.arg(lstRecords->count()));
    panContainer->show();
    panAvvio->hide();
    txtTrova->clear();
    txtTrova->setFocus(Qt::OtherFocusReason);
}

void SearchDialog::btnTrovaClick() { list_.finder->find(); }

void SearchDialog::btnStampaClick() { printList(this, setup_.printTitle, listLines(lstRecords)); }

void SearchDialog::lstRecordsDblClick() {
    useSelectedRecord(this, lstRecords, setup_.archivePath(), *setup_.layout, [this](qint64 position, const Record& r) {
        if (setup_.pick) setup_.pick(trimBlanks(lblMemory->text()), position, r);
    });
    accept();
}

bool SearchDialog::eventFilter(QObject* watched, QEvent* e) {
    if (watched == lstRecords->viewport() && e->type() == QEvent::MouseButtonDblClick) {
        lstRecordsDblClick();
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

void SearchDialog::done(int result) {
    lstRecords->clear();
    lblAttendere->hide();
    QDialog::done(result);
}

}  // namespace kv
