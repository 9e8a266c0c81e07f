#include "einvoice/fatturexml.h"

#include <Qt>

namespace kv {
namespace {

// The characters that free text refuses: & / < > £ ° € and the accented letters
// of the set, capital and small.
bool refusedByFreeText(QChar c, bool ampersandPasses) {
    if (c == QLatin1Char('&')) return !ampersandPasses;
    static const QString signs = QString::fromUtf8("/<>\u00a3\u00b0\u20ac");
    if (signs.contains(c)) return true;
    static const QString accented = QString::fromUtf8(
        "\u00c0\u00c1\u00c2\u00c4\u00c7\u00c8\u00c9\u00ca\u00cb\u00cc\u00cd\u00ce\u00cf\u00d1\u00d2\u00d3\u00d4\u00d6"
        "\u00d9\u00da\u00db\u00dc\u00e0\u00e1\u00e2\u00e4\u00e7\u00e8\u00e9\u00ea\u00eb\u00ec\u00ed\u00ee\u00ef\u00f1"
        "\u00f2\u00f3\u00f4\u00f6\u00f9\u00fa\u00fb\u00fc");
    return accented.contains(c);
}

bool asciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
bool asciiLetter(QChar c) {
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

}  // namespace

InvoiceKeyAction invoiceKeyAction(InvoiceKeys rule, int key, const QString& text) {
    const bool erase = key == Qt::Key_Backspace || key == Qt::Key_Delete;
    const bool sideways = key == Qt::Key_Left || key == Qt::Key_Right;
    // The caret keys move the caret in every field, whatever its rule (select-all,
    // known by its modifier, is let through before the rule is asked).
    const bool caret =
        sideways || key == Qt::Key_Home || key == Qt::Key_End || key == Qt::Key_Up || key == Qt::Key_Down;
    if (caret) return InvoiceKeyAction::Pass;
    const QChar c = text.size() == 1 ? text.at(0) : QChar();
    switch (rule) {
    case InvoiceKeys::Table:
        if (erase) return InvoiceKeyAction::Empty;
        return InvoiceKeyAction::OpenPicker;
    case InvoiceKeys::Date:
        return erase ? InvoiceKeyAction::Empty : InvoiceKeyAction::OpenPicker;
    case InvoiceKeys::FreeText:
    case InvoiceKeys::BusinessName:
        // Only the typed character counts; keys that type nothing pass.
        for (QChar t : text)
            if (refusedByFreeText(t, rule == InvoiceKeys::BusinessName)) return InvoiceKeyAction::Refuse;
        return InvoiceKeyAction::Pass;
    case InvoiceKeys::Digits:
    case InvoiceKeys::Amount:
    case InvoiceKeys::Alphanumeric:
    case InvoiceKeys::Letters: {
        if (erase) return InvoiceKeyAction::Pass;
        if (c.isNull()) return InvoiceKeyAction::Refuse;
        bool ok = false;
        switch (rule) {
        case InvoiceKeys::Digits:
            ok = asciiDigit(c);
            break;
        case InvoiceKeys::Amount:
            // The full stop and the minus as the comma: the amount's own check
            // refuses a number typed with them, never reading another number.
            ok = asciiDigit(c) || c == QLatin1Char(',') || c == QLatin1Char('.') || c == QLatin1Char('-');
            break;
        case InvoiceKeys::Alphanumeric:
            ok = asciiDigit(c) || asciiLetter(c);
            break;
        default:
            ok = asciiLetter(c);
            break;
        }
        return ok ? InvoiceKeyAction::Pass : InvoiceKeyAction::Refuse;
    }
    }
    return InvoiceKeyAction::Pass;
}

}  // namespace kv
