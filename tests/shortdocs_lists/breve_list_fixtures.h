#pragma once
// The 30-line forms and their archives for the tests of their search, pending
// lists and export: archives written byte by byte, every test run on both forms.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "common/fixed_field.h"
#include "documents_form/documento_fixtures.h"
#include "shortdocs/breve_form.h"
#include "support/test_support.h"
#include "ui/field_helpers.h"
#include "ui/record_binding.h"

namespace kvtest {

class BreveListTest : public UiTest, public ::testing::WithParamInterface<kv::BreveKind> {
protected:
    bool pre() const { return GetParam() == kv::BreveKind::Preventivo; }
    const kv::BreveTwin& twin() const { return kv::breveTwin(GetParam()); }
    QString archive() const { return file(twin().archiveFile); }
    void writeArchive(const QList<Fields>& documents) const { writeRecords(archive(), twin().layout(), documents); }
    QByteArray bytes(const Fields& fields) const { return recordBytes(twin().layout(), fields); }
    kv::TfrmBreve* open() {
        kv::TfrmBreve* f = kv::breveForm(GetParam());
        f->show();
        // At its design size: the offscreen screen is smaller than the form.
        f->setWindowState(Qt::WindowNoState);
        f->resize(1016, 713);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(f));
        return f;
    }
    // What the form shows of a record field; a flag as "Sì" or "No".
    QString shown(kv::TfrmBreve* f, const QString& field) const {
        QWidget* w = kv::namedControl(f, twin().controlName(field));
        if (auto* c = qobject_cast<QCheckBox*>(w)) return kv::flagText(c->isChecked());
        return kv::RecordBinding::text(w);
    }
    // The field of the document's own block whose text tells two fixtures apart
    // ("Targa" of the vehicle, "Porto" of the transport).
    QString blockField() const { return pre() ? QStringLiteral("Targa") : QStringLiteral("Porto"); }
};

inline std::string kindName(const ::testing::TestParamInfo<kv::BreveKind>& info) {
    return info.param == kv::BreveKind::Preventivo ? "Preventivi" : "DDT";
}

}  // namespace kvtest
