#pragma once
// Puts an invoice on the invoice form as the user and the pick lists would leave it.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <functional>

#include "einvoice/fatturexml.h"
#include "einvoice/xml/invoice_data.h"
#include "ui/field_helpers.h"

namespace kvtest {

// Puts one field's text in its control.
inline void setInvoiceControl(kv::TfrmFattureXML* form, const kv::einvoice::Field& f) {
    QWidget* w = kv::namedControl(form, f.id);
    ASSERT_NE(w, nullptr) << f.id.toStdString();
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(f.text);
    if (auto* l = qobject_cast<QLabel*>(w)) l->setText(f.text);
}

// Every field, or those that `skip` does not name, and the flags.
inline void fillInvoiceForm(kv::TfrmFattureXML* form, const kv::einvoice::InvoiceData& d,
                            const std::function<bool(const QString&)>& skip = {}) {
    form->ensureSummary();
    kv::einvoice::InvoiceData fields = d;
    fields.forEachField([form, &skip](kv::einvoice::Field& f) {
        if (!skip || !skip(f.id)) setInvoiceControl(form, f);
    });
    form->optDenominazioneDitta->setChecked(d.optDenominazioneDitta.on);
    form->optCognomeDitta->setChecked(d.optCognomeDitta.on);
    form->chkDenominazioneCliente->setChecked(d.chkDenominazioneCliente.on);
    form->chkCognomeCliente->setChecked(d.chkCognomeCliente.on);
    form->chkCodiceDest->setChecked(d.chkCodiceDest.on);
    form->chkPecDest->setChecked(d.chkPecDest.on);
}

}  // namespace kvtest
