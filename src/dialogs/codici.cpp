#include "dialogs/codici.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <map>
#include <memory>

#include "common/list_text.h"
#include "common/text.h"
#include "ui/artwork.h"
#include "ui/modal.h"

namespace kv {

CodePickList::CodePickList(QWidget* owner, const CodeTable& table, QString& lastKey)
    : QDialog(owner), table_(table), lastKey_(lastKey) {
    setObjectName(table.form);
    setupListWindow(this, table.caption);
    panContainer = new QFrame(this);
    panContainer->setObjectName(QStringLiteral("panContainer"));
    panContainer->setGeometry(14, 15, 833, 529);
    panContainer->setAutoFillBackground(true);
    QPalette pal = panContainer->palette();
    pal.setColor(QPalette::Window, QColor(0xF4, 0xF4, 0xF4));
    panContainer->setPalette(pal);

    ListPanel p = buildListPanel(this, panContainer);
    // The find of these lists keeps its last key per kind of list, across openings.
    QObject::disconnect(p.btnTrova, nullptr, p.finder, nullptr);
    connect(p.btnTrova, &QPushButton::clicked, this, &CodePickList::btnTrovaClick);

    imgLogo = new QLabel(panContainer);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setGeometry(8, 8, 817, 53);
    imgLogo->setPixmap(artwork::textLine(table.banner, QSize(817, 53), QColor(0x2F, 0x4F, 0x4F), 26, false));

    lblRigo01 = p.lblRigo01;
    lblRigo02 = p.lblRigo02;
    lblRigo03 = p.lblRigo03;
    lblRigo01->setText(
        QString::fromUtf8("Immettere una o pi\u00f9 parole consecutive presenti nella voce in elenco "
                          "da cercare e premere il pulsante Trova."));
    lblRigo03->setText(QStringLiteral("Per richiamare i dati di una voce, selezionarla con un doppio clic."));
    for (QLabel* l : {lblRigo01, lblRigo02, lblRigo03}) l->adjustSize();
    lblRigo01->move(8, 66);
    lblRigo02->move(8, 82);
    txtTrova = p.txtTrova;
    btnTrova = p.btnTrova;
    lstRecords = p.lstRecords;
    btnStampa = p.btnStampa;
    btnChiudi = p.btnChiudi;
    txtTrova->setGeometry(112, 122, 593, 22);
    btnTrova->setGeometry(710, 117, 105, 30);
    lstRecords->setGeometry(16, 176, 801, 273);
    lblRigo03->move(16, 456);
    lstRecords->setAlternatingRowColors(true);
    QFont rowFont(QStringLiteral("Courier New"), 14);
    rowFont.setStyleHint(QFont::TypeWriter);
    lstRecords->setFont(rowFont);

    lblMemory = new QLabel(QStringLiteral("lblMemory"), panContainer);
    lblMemory->setObjectName(QStringLiteral("lblMemory"));
    lblMemory->move(537, 493);
    lblMemory->hide();

    connect(btnChiudi, &QPushButton::clicked, this, &CodePickList::btnChiudiClick);
    connect(btnStampa, &QPushButton::clicked, this, &CodePickList::btnStampaClick);
    lstRecords->viewport()->installEventFilter(this);
}

void CodePickList::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (e->spontaneous() || filled_) return;
    filled_ = true;
    fill();
}

void CodePickList::fill() {
    txtTrova->clear();
    std::vector<ListEntry> entries;
    // The rows in the order the list shows them; a pick takes the row's text.
    const QStringList rows = table_.sortedRowTexts();
    for (int i = 0; i < rows.size(); ++i) entries.push_back({rows[i], i + 1});
    fillRecordList(lstRecords, std::move(entries), false);
    // The rows as wide as the list's kind asks, and never narrower than the
    // longest text, so that every description is read whole; wider than the
    // list, they scroll. (The rows of a list are all of one size.)
    const QFontMetrics metrics = lstRecords->fontMetrics();
    const int margins = 2 * (lstRecords->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, lstRecords) + 1);
    int width = table_.itemWidth;
    for (int i = 0; i < lstRecords->count(); ++i)
        width = qMax(width, metrics.horizontalAdvance(lstRecords->item(i)->text()) + margins + 4);
    const QSize size(width, metrics.height() + 4);
    for (int i = 0; i < lstRecords->count(); ++i) lstRecords->item(i)->setSizeHint(size);
    lstRecords->clearSelection();
    lstRecords->setCurrentRow(-1);
    txtTrova->setFocus(Qt::OtherFocusReason);
}

void CodePickList::btnTrovaClick() { findNextLine(this, lstRecords, txtTrova->text(), lastKey_); }

void CodePickList::btnStampaClick() { printList(this, table_.printTitle, listLines(lstRecords)); }

void CodePickList::btnChiudiClick() { reject(); }

void CodePickList::lstRecordsDblClick() {
    const auto selected = lstRecords->selectedItems();
    if (!selected.isEmpty()) pick(trimmed(lblMemory->text()), selected.first()->text());
    accept();
}

bool CodePickList::eventFilter(QObject* watched, QEvent* e) {
    if (watched == lstRecords->viewport() && e->type() == QEvent::MouseButtonDblClick) {
        lstRecordsDblClick();
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

void CodePickList::done(int result) {
    lstRecords->clear();
    QDialog::done(result);
}

namespace {

QString& codiciLastKey(CodeList list) {
    static std::map<CodeList, QString> keys;
    return keys[list];
}

}  // namespace

TfrmCodici::TfrmCodici(QWidget* owner, CodeList list)
    : CodePickList(owner, codeTable(list), codiciLastKey(list)), list_(list) {}

PickTargets<const QString&>& TfrmCodici::targets(CodeList list) {
    static std::map<CodeList, PickTargets<const QString&>> tables;
    return tables[list];
}

void TfrmCodici::open(QWidget* owner, CodeList list, const QString& token) {
    const std::unique_ptr<TfrmCodici> dialog(new TfrmCodici(owner, list));
    dialog->lblMemory->setText(token);
    Modal::run(dialog.get());
}

void TfrmCodici::pick(const QString& token, const QString& row) {
    // Only the tokens the table answers; what each writes is the table's rule.
    const CodeTarget* target = table().target(token);
    if (!target) return;
    targets(list_).write(target->token, CodeTable::pickedValue(*target, row));
}

}  // namespace kv
