#include "shortdocs/breve_rules.h"

#include "common/fixed_field.h"
#include "common/ini_file.h"
#include "common/program_folder.h"
#include "common/save_file.h"
#include "common/text.h"
#include "dialogs/settings_files.h"

namespace kv {

QString breveSettingsFile() { return ProgramFolder::file(QStringLiteral("Numerazione.ini")); }
QString breveIssuerSection() { return QStringLiteral("Ditta Emittente"); }
QString breveInizioKey() { return QStringLiteral("Inizio"); }

std::optional<QHash<QString, QString>> readBreveIssuer() {
    const std::optional<IniValues> ini = IniFile(breveSettingsFile()).read();
    if (!ini) return std::nullopt;
    QHash<QString, QString> out;
    for (const BreveIssuerKey& k : breveIssuerKeys()) out.insert(k.field, ini->value(breveIssuerSection(), k.key));
    return out;
}

bool writeBreveIssuer(const QHash<QString, QString>& values, QString* error) {
    QList<QPair<QString, QString>> kv;
    for (const BreveIssuerKey& k : breveIssuerKeys()) kv.append({k.key, trimmed(values.value(k.field))});
    return writeIniValues(breveSettingsFile(), breveIssuerSection(), kv, error);
}

QString breveIssuerWriteFailure() {
    return settingsNotSavedText(QStringLiteral("i dati della Ditta emittente"), breveSettingsFile());
}

std::optional<QString> readBreveInizio(const BreveTwin& twin) {
    return IniFile(breveSettingsFile()).readString(twin.numberingSection, breveInizioKey());
}

QString breveSettingsReadFailure(const QString& what) { return notReadText(what, breveSettingsFile()); }

QString normalizzaBreveInizio(const QString& text) { return NumerazioneDoc::normalizza(text, kBreveMaxInizio); }

bool writeBreveInizio(const BreveTwin& twin, const QString& start, QString* error) {
    return writeIniValues(breveSettingsFile(), twin.numberingSection, {{breveInizioKey(), trimmed(start)}}, error);
}

QString breveInizioWriteFailure() {
    return settingsNotSavedText(QStringLiteral("il numero iniziale"), breveSettingsFile());
}

const BreveRequired* firstFailingBreveCheck(const BreveTwin& twin,
                                            const std::function<QString(const QString& control)>& text) {
    for (const BreveRequired& r : twin.required) {
        const QString t = text(r.control);
        const bool fails = r.test == BreveRequired::NotBlank ? trimmed(t).isEmpty() : !IsDate(t);
        if (fails) return &r;
    }
    return nullptr;
}

namespace {

struct Family {
    const char* column;
    const char* fieldCaption;  // the field's caption on the form, without its colon
    bool line;
    bool amountText;
};

constexpr Family kFamilies[] = {
    {"Prezzo", "Prezzo", true, true},
    {"Quant", "Quant.", true, false},
    {"PercSconto", "% Sc.", true, false},
    {"PercIva", "IVA", false, false},
};

}  // namespace

const BreveAmountRule& breveAmountRule(BreveAmount family) {
    static const std::vector<BreveAmountRule> rules = [] {
        std::vector<BreveAmountRule> out;
        // Both records give these fields the same capacities.
        const RecordLayout& l = breveLayout(BreveKind::Preventivo);
        for (const Family& f : kFamilies) {
            BreveAmountRule r;
            r.column = QLatin1String(f.column);
            r.fieldCaption = QString::fromUtf8(f.fieldCaption);
            r.line = f.line;
            r.amountText = f.amountText;
            r.capacity = l.at(l.require(f.line ? breveLineField(r.column, 1) : r.column)).capacity;
            out.push_back(r);
        }
        return out;
    }();
    return rules[static_cast<size_t>(family)];
}

QString breveAmountFieldName(BreveAmount family, int line) {
    const BreveAmountRule& r = breveAmountRule(family);
    return r.line ? QStringLiteral("%1 della linea %2").arg(r.fieldCaption).arg(line) : r.fieldCaption;
}

AmountCheck leaveBreveAmount(BreveAmount family, const QString& text) {
    const BreveAmountRule& r = breveAmountRule(family);
    AmountCheck c;
    if (trimmed(text).isEmpty()) {
        c.text = r.amountText ? QString() : text;
        return c;
    }
    if (r.amountText) {
        c = checkAmount(text, 4, r.capacity);
    } else {
        // The shortest text of the value rounded to four decimals, no decimals added.
        double v = 0;
        if (!readNumber(text, &v)) {
            c.status = AmountCheck::Unreadable;
        } else {
            const double rounded = Arrotonda(v, 4);
            c.text = numberText(rounded);
            if (needsExponent(rounded) || c.text.size() > r.capacity) c.status = AmountCheck::TooLarge;
        }
    }
    if (c.status != AmountCheck::Ok) c.text = text;  // kept as typed
    return c;
}

QStringList breveAmountClears(BreveAmount family, int line) {
    QStringList out;
    if (breveAmountRule(family).line) out << QStringLiteral("txt") + breveLineField(QStringLiteral("Importo"), line);
    for (const QString& t : breveTotalFields()) out << QStringLiteral("txt") + t;
    return out;
}

QString breveAmountEnterTarget(BreveAmount family, int line) {
    switch (family) {
    case BreveAmount::Quant:
        return QStringLiteral("txt") + breveLineField(QStringLiteral("Codice"), line);
    case BreveAmount::Prezzo:
        return QStringLiteral("txt") + breveLineField(QStringLiteral("PercSconto"), line);
    case BreveAmount::PercSconto:
        return QStringLiteral("chk") + breveLineField(QStringLiteral("Es"), line);
    case BreveAmount::PercIva:
        return QStringLiteral("txtNote");
    }
    return QString();
}

}  // namespace kv
