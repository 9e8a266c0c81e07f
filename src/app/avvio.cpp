#include "app/avvio.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/forms.h"
#include "ui/section_form.h"

namespace kv {

TfrmAvvio::TfrmAvvio(QWidget* parent) : GradientWindow(parent) {
    setObjectName(QStringLiteral("frmAvvio"));
    setWindowTitle(QStringLiteral(" Kavelto 9.0"));
    setGradient(QColor(0x42, 0x7A, 0xA8), Qt::white);
    resize(1024, 700);
    auto* lay = new QVBoxLayout(this);
    imgEsci = new QPushButton(QStringLiteral("Esci"), this);
    imgEsci->setObjectName(QStringLiteral("imgEsci"));
    lay->addStretch();
    lay->addWidget(imgEsci, 0, Qt::AlignRight);
    connect(imgEsci, &QPushButton::clicked, this, &TfrmAvvio::imgEsciClick);
}

void installMainMenu() {
    SectionForm::setMainMenuShower([] { Forms::get<TfrmAvvio>()->show(); });
}

void TfrmAvvio::imgEsciClick() { Forms::quitApplication(); }

void TfrmAvvio::closeEvent(QCloseEvent* e) {
    e->accept();
    Forms::quitApplication();
}

}  // namespace kv
