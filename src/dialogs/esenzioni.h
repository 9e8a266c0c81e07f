#pragma once
// The pick list of the nature codes of lines without VAT, one member for each
// form with 50 document lines: the invoice ("esenz01" .. "esenz50"), the
// transport document ("esenz_ddt_01" .. "esenz_ddt_50") and the estimate
// ("esenz_preventivi_01" .. "esenz_preventivi_50"). The members share the rows,
// window, find and print of the code pick lists (dialogs/codici.h); each keeps
// its own last find key and knows only its own fifty tokens.
//
// The double-click hands the picked code to the writer of the token (trimmed,
// compared with case) and closes. The writer sets the line's nature field to the
// code and empties the line's VAT rate:
//
//     TfrmEsenzioni::targets().add("esenz07", [](const QString& code) {
//         Forms::get<TfrmFattureXML>()->setLineNature(7, code);
//     });
//
// The code is the row's code without blanks ("N1", "N2.1") for the invoice and
// the transport document, and the row's first four characters ("N1  ") for the
// estimate, whose line field is written with them.
//
// Unlike the other code lists the window can be enlarged and maximised, the list
// and its buttons following its size, and it opens wide enough to show its
// longest row whole where the screen allows it.
#include <QRect>
#include <QString>
#include <QStringList>
#include <vector>

#include "dialogs/codici.h"

namespace kv {

class TfrmEsenzioni : public CodePickList {
    Q_OBJECT
public:
    enum class Member { Fatture, DDT, Preventivi };

    TfrmEsenzioni(QWidget* owner, Member member);

    Member member() const { return member_; }

    // The member's fifty tokens, line 01 first.
    static QStringList tokens(Member member);
    // The member whose token `token` is (trimmed), if any; `line` receives 1..50.
    static bool memberOf(const QString& token, Member& member, int& line);
    // The code a pick of `row` writes for `member`.
    static QString pickedCode(Member member, const QString& row);

    // Caller token -> writer of the picked code (tokens of all three members).
    static PickTargets<const QString&>& targets();

    // Creates the member of the token's form on `owner` (the invoice's member for
    // a token of no member), runs it modally, frees it.
    static void open(QWidget* owner, const QString& token);

    // Gives the window its opening size for a screen whose free area is
    // `available`: wide enough for the longest row with the list's font, never
    // narrower than the design size nor larger than `available`.
    void fitTo(const QRect& available);

protected:
    void pick(const QString& token, const QString& row) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // A control and where it stands at the design size; `edges` says how it
    // follows the window (see esenzioni.cpp).
    struct Placed {
        QWidget* widget;
        QRect design;
        int edges;
    };
    void place(QWidget* w, int edges);
    int widthForRows() const;

    Member member_;
    std::vector<Placed> placed_;
};

}  // namespace kv
