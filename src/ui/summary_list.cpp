#include "ui/summary_list.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "common/fixed_field.h"
#include "common/text.h"
#include "ui/field_helpers.h"
#include "ui/messages.h"
#include "ui/reports/list_print.h"

namespace kv {

QFrame* listWindowPanel(QWidget* window, const QSize& designSize) {
    constexpr int kMargin = 12;
    window->setAutoFillBackground(true);
    QPalette bg = window->palette();
    bg.setColor(QPalette::Window, QColor(0x42, 0x7A, 0xA8));
    window->setPalette(bg);
    auto* outer = new QVBoxLayout(window);
    outer->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    auto* panel = new QFrame(window);
    panel->setObjectName(QStringLiteral("panContainer"));
    panel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, QColor(0xF4, 0xF4, 0xF4));
    panel->setPalette(pal);
    outer->addWidget(panel);
    window->resize(designSize + QSize(2 * kMargin, 2 * kMargin));
    return panel;
}

QHBoxLayout* captionedValueRow(QWidget* panel, const QString& caption, QLabel** value, const char* name,
                               const QString& design) {
    auto* row = new QHBoxLayout;
    auto* c = new QLabel(caption, panel);
    QFont f = c->font();
    f.setBold(true);
    c->setFont(f);
    *value = new QLabel(design, panel);
    (*value)->setObjectName(QLatin1String(name));
    (*value)->setTextFormat(Qt::PlainText);
    row->addWidget(c);
    row->addWidget(*value, 1);
    return row;
}

void addFindRow(QWidget* panel, QVBoxLayout* root, const QString& hint, QLineEdit** box, QPushButton** button) {
    root->addWidget(new QLabel(hint, panel));
    root->addWidget(new QLabel(QStringLiteral("Per spostarsi sulla voce successiva contenente la stessa chiave di "
                                              "ricerca, fare di nuovo clic su Trova."),
                               panel));
    auto* find = new QHBoxLayout;
    *box = new QLineEdit(panel);
    (*box)->setObjectName(QStringLiteral("txtTrova"));
    // A find text pasted is trimmed and made one line, as in every field.
    applyPasteRules(*box);
    QFont tf(QStringLiteral("Verdana"));
    tf.setPointSize(12);
    tf.setBold(true);
    (*box)->setFont(tf);
    *button = new QPushButton(QStringLiteral("Trova"), panel);
    (*button)->setObjectName(QStringLiteral("btnTrova"));
    enterClicks(*button);
    find->addWidget(*box, 1);
    find->addWidget(*button);
    root->addLayout(find);
}

QListWidget* addRecordList(QWidget* panel, QVBoxLayout* root) {
    auto* list = new QListWidget(panel);
    list->setObjectName(QStringLiteral("lstRecords"));
    applyListLook(list);
    root->addWidget(list, 1);
    return list;
}

void addExitHelpPrintRow(QWidget* panel, QVBoxLayout* root, const QString& printCaption, QPushButton** esci,
                         QPushButton** guida, QPushButton** stampa) {
    auto* buttons = new QHBoxLayout;
    *esci = new QPushButton(QStringLiteral("Esci"), panel);
    (*esci)->setObjectName(QStringLiteral("btnEsci"));
    *guida = new QPushButton(QStringLiteral("Guida"), panel);
    (*guida)->setObjectName(QStringLiteral("imgGuida"));
    *stampa = new QPushButton(printCaption, panel);
    (*stampa)->setObjectName(QStringLiteral("btnStampa"));
    for (QPushButton* b : {*esci, *guida, *stampa}) enterClicks(b);
    buttons->addWidget(*esci);
    buttons->addWidget(*guida);
    buttons->addStretch();
    buttons->addWidget(*stampa);
    root->addLayout(buttons);
}

SummaryListDialog::SummaryListDialog(QWidget* owner, const SummaryListTexts& texts)
    : QDialog(owner), totalPrinted_(texts.totalPrinted), printTime_(texts.printTime) {
    setObjectName(QLatin1String(texts.objectName));
    setWindowTitle(texts.caption);
    // The controls on one panel that grows with the window.
    QFrame* panel = listWindowPanel(this, QSize(900, 640));
    setWindowState(Qt::WindowMaximized);

    auto* root = new QVBoxLayout(panel);
    root->addLayout(
        captionedValueRow(panel, texts.filterCaption, &titTipologia, "titTipologia", QStringLiteral("- - -")));
    root->addLayout(captionedValueRow(panel, QStringLiteral("Intervallo selezionato:"), &lblIntervallo, "lblIntervallo",
                                      QStringLiteral("Dal gg/mm/aaaa al gg/mm/aaaa")));
    addFindRow(panel, root, texts.findHint, &txtTrova, &btnTrova);
    lstRecords = addRecordList(panel, root);
    root->addLayout(captionedValueRow(panel, texts.totalCaption, &lblTotCosti, "lblTotCosti", QStringLiteral("0,00")));
    addExitHelpPrintRow(panel, root, QStringLiteral("Stampa riepilogo"), &btnEsci, &imgGuida, &btnStampa);

    lblConta = new QLabel(QStringLiteral("0"), panel);
    lblConta->setObjectName(QStringLiteral("lblConta"));
    lblConta->hide();

    setTabOrder(txtTrova, btnTrova);
    setTabOrder(btnTrova, lstRecords);
    setTabOrder(lstRecords, btnStampa);
    setTabOrder(btnStampa, btnEsci);
    enterMovesTo(txtTrova, btnTrova);
    connect(btnTrova, &QPushButton::clicked, this, &SummaryListDialog::btnTrovaClick);
    connect(btnStampa, &QPushButton::clicked, this, &SummaryListDialog::btnStampaClick);
    connect(btnEsci, &QPushButton::clicked, this, &SummaryListDialog::btnEsciClick);
    connect(imgGuida, &QPushButton::clicked, this, [this] { imgGuidaClick(); });
}

void SummaryListDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (e->spontaneous()) return;
    resultWindowShown(this);
}

void SummaryListDialog::showFilter(int filtersInForce, const QString& filter) {
    lblConta->setText(QString::number(filtersInForce));
    const QString shown = trimBlanks(filter);
    titTipologia->setText(shown.isEmpty() ? QStringLiteral("- - -") : shown);
}

void SummaryListDialog::showSummary(std::vector<ListEntry> entries, const QString& total, const QString& from,
                                    const QString& to) {
    fillRecordList(lstRecords, std::move(entries));
    lblTotCosti->setText(total);
    lblIntervallo->setText(QStringLiteral("Dal   ") + trimBlanks(from) + QStringLiteral("   al   ") + trimBlanks(to));
    txtTrova->setFocus(Qt::OtherFocusReason);
}

void SummaryListDialog::btnTrovaClick() { findNextLine(this, lstRecords, txtTrova->text(), lastFind()); }

void SummaryListDialog::btnStampaClick() {
    if (lstRecords->count() == 0) {
        Messages::warning(
            QStringLiteral("Operazione di stampa non applicabile: il riepilogo non contiene nessuna voce."), this);
        return;
    }
    if (!Messages::question(QStringLiteral("Si vuole stampare il presente riepilogo?"), this)) return;
    QStringList lines = listLines(lstRecords);
    lines << QStringLiteral("- - - - - - - - - - - - - - - -")
          << QStringLiteral("INTERVALLO SELEZIONATO:    ") + trimBlanks(lblIntervallo->text())
          << totalPrinted_ + QString::fromUtf8("\u20ac ") + trimBlanks(lblTotCosti->text());
    ListPrint::print(printTitle(), lines, this, printTime_ ? ListPrint::footerWithTime() : QString());
}

void SummaryListDialog::btnEsciClick() { reject(); }

void SummaryListDialog::done(int result) {
    lstRecords->clear();
    closing();
    QDialog::done(result);
}

}  // namespace kv
