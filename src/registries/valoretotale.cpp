#include "registries/valoretotale.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "registries/attrezzature.h"
#include "registries/attrezzature_record.h"
#include "ui/forms.h"

namespace kv {
namespace {

ListSetup listSetup(TfrmValoreTotale* dialog) {
    ListSetup s;
    s.caption = attrezzatureValoreCaption();
    s.archivePath = [] { return attrezzatureArchivePath(); };
    s.layout = &attrezzatureLayout();
    // Filled when the dialog is shown, after it was built.
    s.build = [dialog] {
        ValoreTotaleAttrezzature t = attrezzatureValoreTotale(attrezzatureArchivePath());
        dialog->showTotal(t.totale);
        return std::move(t.list);
    };
    // A total without a value is no total: nothing is shown or printed, and
    // every refusal speaks of the total value.
    s.refusal = totalRefusedText();
    s.notMade = totalNotMadeText();
    s.line = [](const Record& r) { return attrezzatureValoreLine(r); };
    s.printTitle = attrezzatureValorePrintTitle(QString::fromUtf8("\u20ac 0,00"));
    s.load = [](qint64 position, const Record& r) { Forms::get<TfrmAttrezzature>()->showRecord(r, position); };
    return s;
}

}  // namespace

TfrmValoreTotale::TfrmValoreTotale(QWidget* owner) : ListDialog(owner, listSetup(this)) {
    setObjectName(QStringLiteral("frmValoreTotale"));
    // The total bar below the list, the close and print buttons below it: the
    // window is 30 pixels taller than the other lists.
    setFixedSize(width(), height() + 30);
    for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (w->geometry().topLeft() == QPoint(0, 0) && w != panContainer) w->resize(width(), height());
    panContainer->resize(panContainer->width(), panContainer->height() + 30);
    for (QPushButton* b : {btnChiudi, btnStampa}) b->move(b->x(), b->y() + 30);
    auto* bar = new QFrame(panContainer);
    bar->setObjectName(QStringLiteral("bakBottom"));
    bar->setGeometry(8, btnChiudi->y() - 34, panContainer->width() - 16, 26);
    bar->setAutoFillBackground(true);
    QPalette pal = bar->palette();
    pal.setColor(QPalette::Window, QColor(0x42, 0x7A, 0xA8));
    pal.setColor(QPalette::WindowText, Qt::white);
    bar->setPalette(pal);
    QFont bold(QStringLiteral("Verdana"));
    bold.setBold(true);
    titValoreTotale = new QLabel(QStringLiteral("VALORE TOTALE:"), bar);
    titValoreTotale->setObjectName(QStringLiteral("titValoreTotale"));
    titValoreTotale->setFont(bold);
    titValoreTotale->setGeometry(8, 3, 200, 20);
    lblTotale = new QLabel(QStringLiteral("0,00"), bar);
    lblTotale->setObjectName(QStringLiteral("lblTotale"));
    lblTotale->setFont(bold);
    lblTotale->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblTotale->setGeometry(bar->width() - 200, 3, 188, 20);
}

void TfrmValoreTotale::showTotal(const QString& total) {
    lblTotale->setText(total);
    setPrintTitle(attrezzatureValorePrintTitle(total));
}

}  // namespace kv
