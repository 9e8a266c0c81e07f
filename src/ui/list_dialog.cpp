#include "ui/list_dialog.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <utility>

#include "common/record_scan.h"
#include "ui/messages.h"

namespace kv {

void widenListWindow(QDialog* dialog, const ListPanel& list, std::initializer_list<QWidget*> panels) {
    const QSize old = dialog->size();
    const int delta = kListWindowWidth - old.width();
    if (delta <= 0) return;
    // The background covers the whole window.
    for (QWidget* child : dialog->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (child->geometry() == QRect(QPoint(0, 0), old)) child->resize(kListWindowWidth, old.height());
    dialog->setFixedSize(kListWindowWidth, old.height());
    const auto grow = [delta](QWidget* w) { w->resize(w->width() + delta, w->height()); };
    const auto shift = [delta](QWidget* w, int by) { w->move(w->x() + by, w->y()); };
    for (QWidget* p : panels) grow(p);
    grow(list.txtTrova);
    grow(list.lstRecords);
    shift(list.btnTrova, delta);
    shift(list.btnStampa, delta);
    grow(list.lblTrovate);
    QFont f = list.lstRecords->font();
    f.setPointSize(kListFontPointSize);
    list.lstRecords->setFont(f);
}

ListDialog::ListDialog(QWidget* owner, ListSetup setup) : QDialog(owner), setup_(std::move(setup)) {
    setupListWindow(this, setup_.caption);
    panContainer = new QFrame(this);
    panContainer->setObjectName(QStringLiteral("panContainer"));
    panContainer->setGeometry(14, 15, 833, 529);
    panContainer->setAutoFillBackground(true);
    QPalette pal = panContainer->palette();
    pal.setColor(QPalette::Window, QColor(0xF4, 0xF4, 0xF4));
    panContainer->setPalette(pal);

    list_ = buildListPanel(this, panContainer);
    // The heading: the dialog's title on a slate band above the list controls.
    imgLogo = new QLabel(setup_.caption.trimmed(), panContainer);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setGeometry(8, 8, 817, 40);
    imgLogo->setAlignment(Qt::AlignCenter);
    imgLogo->setAutoFillBackground(true);
    QPalette head = imgLogo->palette();
    head.setColor(QPalette::Window, QColor(0x2F, 0x4F, 0x4F));
    head.setColor(QPalette::WindowText, Qt::white);
    imgLogo->setPalette(head);
    QFont hf = imgLogo->font();
    hf.setPointSize(14);
    hf.setBold(true);
    imgLogo->setFont(hf);
    // Shift the list controls below the heading.
    for (QWidget* w : {static_cast<QWidget*>(list_.lblRigo01), static_cast<QWidget*>(list_.lblRigo02),
                       static_cast<QWidget*>(list_.txtTrova), static_cast<QWidget*>(list_.btnTrova)})
        w->move(w->x(), w->y() + 50);
    list_.lstRecords->setGeometry(16, 146, 801, 300);
    widenListWindow(this, list_, {panContainer, imgLogo});

    txtTrova = list_.txtTrova;
    btnTrova = list_.btnTrova;
    lstRecords = list_.lstRecords;
    btnStampa = list_.btnStampa;
    btnChiudi = list_.btnChiudi;
    connect(btnChiudi, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnStampa, &QPushButton::clicked, this, &ListDialog::btnStampaClick);
    lstRecords->viewport()->installEventFilter(this);
}

void ListDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (e->spontaneous()) return;
    resultWindowShown(this);
    txtTrova->setFocus(Qt::OtherFocusReason);
}

bool ListDialog::fill() {
    list_.finder->reset();
    std::vector<ListEntry> entries;
    ScanOutcome outcome;
    if (setup_.build) {
        const RecordList list = setup_.build();
        outcome = list.scan;
        if (outcome.complete() && !list.skipped.empty()) {
            // The record left out could be the one the list is for: nothing of
            // the list is shown or printed.
            Messages::refusal(unreadableValuesText(list, setup_.refusal.isEmpty() ? listRefusedText() : setup_.refusal),
                              reportOver(this));
            return false;
        }
        entries.reserve(list.entries.size());
        for (const ListedRecord& e : list.entries) entries.push_back({e.line, e.position});
    } else {
        outcome = scanArchive(setup_.archivePath(), *setup_.layout, [&](qint64 k, const Record& r) {
            if (!setup_.select || setup_.select(r)) entries.push_back({setup_.line(r), k});
            return true;
        });
    }
    if (!outcome.complete()) {
        reportScan(outcome, reportOver(this), setup_.notMade.isEmpty() ? listNotMadeText() : setup_.notMade);
        return false;
    }
    fillRecordList(lstRecords, std::move(entries), setup_.sorted);
    txtTrova->setFocus(Qt::OtherFocusReason);
    return true;
}

void ListDialog::btnTrovaClick() { list_.finder->find(); }

void ListDialog::btnStampaClick() { printList(this, setup_.printTitle, listLines(lstRecords)); }

void ListDialog::lstRecordsDblClick() {
    useSelectedRecord(this, lstRecords, setup_.archivePath(), *setup_.layout, setup_.load);
    accept();
}

bool ListDialog::eventFilter(QObject* watched, QEvent* e) {
    if (watched == lstRecords->viewport() && e->type() == QEvent::MouseButtonDblClick) {
        lstRecordsDblClick();
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

void ListDialog::done(int result) {
    lstRecords->clear();
    QDialog::done(result);
}

}  // namespace kv
