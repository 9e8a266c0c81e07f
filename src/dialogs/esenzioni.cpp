#include "dialogs/esenzioni.h"

#include <QLabel>
#include <memory>

#include "common/text.h"
#include "ui/modal.h"

namespace kv {

namespace {

struct MemberInfo {
    const char* form;
    const char* prefix;
};

MemberInfo info(TfrmEsenzioni::Member m) {
    switch (m) {
    case TfrmEsenzioni::Member::DDT:
        return {"TfrmImpEsenzioneIvaDDT", "esenz_ddt_"};
    case TfrmEsenzioni::Member::Preventivi:
        return {"TfrmImpEsenzioneIvaPre", "esenz_preventivi_"};
    case TfrmEsenzioni::Member::Fatture:
        break;
    }
    return {"TfrmImpEsenzioneIva", "esenz"};
}

QString& lastKey(TfrmEsenzioni::Member m) {
    static QString keys[3];
    return keys[static_cast<int>(m)];
}

}  // namespace

TfrmEsenzioni::TfrmEsenzioni(QWidget* owner, Member member)
    : CodePickList(owner, codeTable(CodeList::Natura), lastKey(member)), member_(member) {
    setObjectName(QLatin1String(info(member).form));
}

QStringList TfrmEsenzioni::tokens(Member member) {
    QStringList out;
    const QString prefix = QLatin1String(info(member).prefix);
    for (int n = 1; n <= 50; ++n) out << prefix + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    return out;
}

bool TfrmEsenzioni::memberOf(const QString& token, Member& member, int& line) {
    const QString t = trimmed(token);
    for (Member m : {Member::Fatture, Member::DDT, Member::Preventivi}) {
        const int i = tokens(m).indexOf(t);
        if (i >= 0) {
            member = m;
            line = i + 1;
            return true;
        }
    }
    return false;
}

QString TfrmEsenzioni::pickedCode(Member member, const QString& row) {
    const QString four = trimmed(row).left(4);
    // The estimate's line field is written with the code column as the row shows
    // it; the invoice and the transport document take the code alone.
    if (member == Member::Preventivi) return four;
    return trimmed(four);
}

PickTargets<const QString&>& TfrmEsenzioni::targets() {
    static PickTargets<const QString&> table;
    return table;
}

void TfrmEsenzioni::open(QWidget* owner, const QString& token) {
    Member member = Member::Fatture;
    int line = 0;
    memberOf(token, member, line);
    const std::unique_ptr<TfrmEsenzioni> dialog(new TfrmEsenzioni(owner, member));
    dialog->lblMemory->setText(token);
    Modal::run(dialog.get());
}

void TfrmEsenzioni::pick(const QString& token, const QString& row) {
    // Each member answers only its own fifty tokens.
    if (!tokens(member_).contains(token)) return;
    targets().write(token, pickedCode(member_, row));
}

}  // namespace kv
