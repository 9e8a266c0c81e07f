#include <gtest/gtest.h>

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include "common/cp1252.h"
#include "common/record_layout.h"
#include "einvoice/codes/code_tables.h"
#include "einvoice/fattura_record.h"

using namespace kv;

namespace {

QSet<QString> codesOf(const CodeTable& t, bool withHistorical = true) {
    QSet<QString> out;
    for (const CodeRow& r : t.rows)
        if (withHistorical || !r.historical) out.insert(r.code);
    return out;
}

QStringList sortedList(QSet<QString> s) {
    QStringList l(s.begin(), s.end());
    l.sort();
    return l;
}

// The enumerations and patterns of the simple types of the official schema.
struct Schema {
    QHash<QString, QSet<QString>> enumerations;
    QHash<QString, QString> patterns;
};

const Schema& schema() {
    static const Schema s = [] {
        Schema out;
        QFile f(QStringLiteral(KAVELTO_FATTURAPA "/Schema_del_file_xml_FatturaPA_v1.2.2.xsd"));
        if (!f.open(QIODevice::ReadOnly)) return out;
        QXmlStreamReader xml(&f);
        QString type;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement()) {
                const QStringView n = xml.name();
                if (n == QLatin1String("simpleType"))
                    type = xml.attributes().value(QLatin1String("name")).toString();
                else if (n == QLatin1String("enumeration") && !type.isEmpty())
                    out.enumerations[type].insert(xml.attributes().value(QLatin1String("value")).toString());
                else if (n == QLatin1String("pattern") && !type.isEmpty())
                    out.patterns[type] = xml.attributes().value(QLatin1String("value")).toString();
            } else if (xml.isEndElement() && xml.name() == QLatin1String("simpleType")) {
                type.clear();
            }
        }
        return out;
    }();
    return s;
}

QJsonArray isoCodes(const char* file, const char* key) {
    QFile f(QStringLiteral("/usr/share/iso-codes/json/") + QLatin1String(file));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(f.readAll()).object().value(QLatin1String(key)).toArray();
}

}  // namespace

TEST(CodeTables, EveryTableIsOfOneDesign) {
    const struct {
        CodeList list;
        const char* form;
        const char* caption;
        const char* banner;
        int rows;
        int itemWidth;
    } expected[] = {
        {CodeList::TipoDocumento, "TfrmImpTipoDocumento", " Tabella tipi di documento", "TIPI DI DOCUMENTO", 19, 1600},
        {CodeList::Divisa, "TfrmImpDivisa", " Tabella tipi di divisa", "TIPI DI DIVISA", 163, 700},
        {CodeList::Provincia, "TfrmImpProvince", " Tabella province italiane", "PROVINCE ITALIANE", 111, 700},
        {CodeList::RegimeFiscale, "TfrmImpRegimeFiscale", " Tabella Regimi Fiscali", "REGIMI FISCALI", 18, 1600},
        {CodeList::StatoLiquidazione, "TfrmImpStatoLiquidazione", " Tabella Stati Liquidazione", "STATI LIQUIDAZIONE",
         2, 1600},
        {CodeList::Paese, "TfrmImpPaese", " Tabella Paesi del mondo", "PAESI DEL MONDO", 249, 700},
        {CodeList::CondizioniPagamento, "TfrmImpCondizioniPagamento", " Tabella condizioni di pagamento",
         "CONDIZIONI PAGAMENTO", 3, 1600},
        {CodeList::ModalitaPagamento, "TfrmImpModalitaPagamento", " Tabella modalit\u00e0 di pagamento",
         "MODALITA' PAGAMENTO", 23, 1500},
        {CodeList::SocioUnico, "TfrmImpSocioUnico", " Tabella Socio Unico", "SOCIO UNICO", 2, 1200},
        {CodeList::Natura, "TfrmImpEsenzioneIva", " Tabella natura non imponibilit\u00e0 IVA",
         "NATURA NON IMPONIBILIT\u00c0 IVA", 21, 700},
    };
    ASSERT_EQ(codeLists().size(), 10);
    int i = 0;
    for (const auto& e : expected) {
        SCOPED_TRACE(e.form);
        EXPECT_EQ(codeLists()[i++], e.list);
        const CodeTable& t = codeTable(e.list);
        EXPECT_EQ(t.list, e.list);
        EXPECT_EQ(t.form, QLatin1String(e.form));
        EXPECT_EQ(t.caption, QString::fromUtf8(e.caption));
        EXPECT_EQ(t.printTitle, QString::fromUtf8(e.caption).mid(1));
        EXPECT_EQ(t.banner, QString::fromUtf8(e.banner));
        EXPECT_EQ(t.rows.size(), e.rows);
        EXPECT_EQ(t.itemWidth, e.itemWidth);
        // Codes unique, of the table's width at most; rows without blanks at the
        // ends, with one code and " - ", and storable in Windows-1252.
        EXPECT_EQ(codesOf(t).size(), t.rows.size());
        for (const CodeRow& r : t.rows) {
            SCOPED_TRACE(qPrintable(r.code));
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Z0-9.]+$")).match(r.code).hasMatch());
            EXPECT_LE(r.code.size(), t.codeWidth);
            const QString text = t.rowText(r);
            EXPECT_EQ(text, text.trimmed());
            EXPECT_EQ(text.mid(t.codeWidth, 3), QStringLiteral(" - "));
            EXPECT_EQ(fromCp1252(toCp1252(text)), text);
            EXPECT_EQ(leadingCode(text), r.code);
        }
    }
}

TEST(CodeTables, KnownRowsIncludingTheCorrectedOnes) {
    const struct {
        CodeList list;
        const char* row;
    } rows[] = {
        {CodeList::TipoDocumento, "TD01 - Fattura"},
        {CodeList::TipoDocumento, "TD04 - Nota di credito"},
        {CodeList::TipoDocumento, "TD17 - Integrazione/Autofattura per acquisto servizio dall'estero"},
        // The VAT decree is DPR 633/72 (not 663/72).
        {CodeList::TipoDocumento,
         "TD26 - Cessione di beni ammortizzabili e per passaggi interni (ex art.36 DPR 633/72)"},
        {CodeList::TipoDocumento, "TD27 - Fattura per autoconsumo o per cessioni gratuite senza rivalsa"},
        {CodeList::TipoDocumento, "TD28 - Acquisti da San Marino con IVA (fattura cartacea)"},
        {CodeList::RegimeFiscale, "RF01 - Regime Ordinario"},
        {CodeList::RegimeFiscale, "RF02 - Regime Contribuenti minimi (art. 1, c. 96-117, L. 244/07)"},
        {CodeList::RegimeFiscale,
         "RF10 - Regime Intrattenimenti, giochi e altre attivit\u00e0 di cui alla tariffa "
         "allegata al D.P.R. 640/72 (art. 74, c. 6, D.P.R. 633/72)"},
        {CodeList::RegimeFiscale, "RF19 - Regime forfettario"},
        {CodeList::StatoLiquidazione, "LS - La societ\u00e0 \u00e8 in stato di liquidazione"},
        {CodeList::StatoLiquidazione, "LN - La societ\u00e0 NON \u00e8 in stato di liquidazione"},
        {CodeList::CondizioniPagamento, "TP02 - Pagamento completo"},
        {CodeList::ModalitaPagamento, "MP05 - Bonifico"},
        {CodeList::ModalitaPagamento, "MP22 - Trattenuta su somme gi\u00e0 riscosse"},
        {CodeList::ModalitaPagamento, "MP23 - PagoPA"},
        {CodeList::SocioUnico, "SU - Socio unico"},
        {CodeList::SocioUnico, "SM - Pi\u00f9 soci"},
        {CodeList::Divisa, "AED - Dirham degli Emirati Arabi Uniti"},
        {CodeList::Divisa, "EUR - Euro"},
        {CodeList::Divisa, "ZWL - Dollaro zimbabwiano"},
        {CodeList::Divisa, "CNY - Renminbi cinese (Yuan)"},
        {CodeList::Divisa, "JPY - Yen"},
        {CodeList::Divisa, "BYR - Rublo bielorusso"},
        {CodeList::Divisa, "MRO - Ouguiya mauritana"},
        {CodeList::Divisa, "STD - Dobra di Sao Tome e Principe"},
        {CodeList::Divisa, "VEF - Bolivar venezuelano"},
        // Corrected descriptions ("Dollara della Bernuda", "Lira egiziano").
        {CodeList::Divisa, "BMD - Dollaro delle Bermuda"},
        {CodeList::Divisa, "EGP - Lira egiziana (o sterlina)"},
        // Currencies that replaced the old codes, and the CFA and CFP francs.
        {CodeList::Divisa, "BYN - Nuovo rublo bielorusso"},
        {CodeList::Divisa, "XOF - Franco CFA dell'Africa occidentale"},
        {CodeList::Provincia, "AG - Agrigento"},
        {CodeList::Provincia, "AQ - L'Aquila"},
        {CodeList::Provincia, "FC - Forl\u00ec Cesena"},
        {CodeList::Provincia, "BT - Barletta Andria Trani"},
        {CodeList::Provincia, "MB - Monza e Brianza"},
        {CodeList::Provincia, "PU - Pesaro e Urbino"},
        {CodeList::Provincia, "VB - Verbano Cusio Ossola"},
        {CodeList::Provincia, "SP - La Spezia"},
        {CodeList::Provincia, "SU - Sud Sardegna"},
        {CodeList::Provincia, "CI - Carbonia Iglesias"},
        {CodeList::Provincia, "OG - Ogliastra"},
        {CodeList::Provincia, "OT - Olbia Tempio"},
        {CodeList::Provincia, "VS - Medio Campidano"},
        // Vibo Valentia is VV (not VU).
        {CodeList::Provincia, "VV - Vibo Valentia"},
        {CodeList::Paese, "AD - Andorra"},
        {CodeList::Paese, "IT - Italia"},
        {CodeList::Paese, "ZW - Zimbabwe"},
        {CodeList::Paese, "NR - Nauru"},
        {CodeList::Paese, "TW - Repubblica di Cina"},
        {CodeList::Paese, "MK - Macedonia"},
        {CodeList::Paese, "SZ - Swaziland"},
        {CodeList::Paese, "CW - Curacao"},
        {CodeList::Paese, "BL - Saint-Barth\u00e9lemy"},
        {CodeList::Paese, "ST - Sao Tom\u00e9 e Principe"},
        {CodeList::Paese, "VA - Citt\u00e0 del Vaticano"},
        {CodeList::Paese, "GS - Georgia del Sud e Isole Sandwich meridionali"},
        {CodeList::Paese, "SH - Sant'Elena, Isola di Ascensione e Tristan da Cunha"},
        // Corrected description ("Susan").
        {CodeList::Paese, "SD - Sudan"},
        {CodeList::Natura, "N1   - Escluse ex art. 15"},
        {CodeList::Natura, "N2.2 - Non soggette - Altri casi"},
        {CodeList::Natura, "N3.4 - Non imponibili \u2013 Operazioni assimilate alle cessioni all'esportazione"},
        {CodeList::Natura, "N6.9 - Inversione contabile \u2013 Altri casi"},
        {CodeList::Natura, "N7   - IVA assolta in altro stato UE (vendite a distanza)"},
    };
    for (const auto& r : rows) {
        const QString row = QString::fromUtf8(r.row);
        const CodeTable& t = codeTable(r.list);
        const CodeRow* found = t.find(leadingCode(row));
        ASSERT_NE(found, nullptr) << r.row;
        EXPECT_EQ(t.rowText(*found), row);
    }
    // The wrong entries are gone: Vibo Valentia is "VV", never "VU".
    const CodeTable& prov = codeTable(CodeList::Provincia);
    EXPECT_EQ(prov.find(QStringLiteral("VU")), nullptr);
    EXPECT_EQ(prov.rowText(*prov.find(QStringLiteral("VV"))), QStringLiteral("VV - Vibo Valentia"));
    EXPECT_FALSE(codeTable(CodeList::Paese).sortedRowTexts().join(QLatin1Char('\n')).contains(QStringLiteral("Susan")));
    EXPECT_FALSE(
        codeTable(CodeList::TipoDocumento).rowTexts().join(QLatin1Char('\n')).contains(QStringLiteral("663/72")));
    // Former provinces and replaced currencies stay, marked as such.
    for (const char* c : {"CI", "OG", "OT", "VS"}) EXPECT_TRUE(prov.find(QLatin1String(c))->historical) << c;
    for (const char* c : {"BYR", "HRK", "MRO", "STD", "VEF"})
        EXPECT_TRUE(codeTable(CodeList::Divisa).find(QLatin1String(c))->historical) << c;
    EXPECT_FALSE(prov.find(QStringLiteral("SU"))->historical);
}

TEST(CodeTables, ListsShowTheirRowsSorted) {
    const struct {
        CodeList list;
        const char* first;
        const char* last;
    } cases[] = {
        {CodeList::TipoDocumento, "TD01 - Fattura", "TD28 - Acquisti da San Marino con IVA (fattura cartacea)"},
        {CodeList::Divisa, "AED - Dirham degli Emirati Arabi Uniti", "ZWL - Dollaro zimbabwiano"},
        {CodeList::Provincia, "AG - Agrigento", "VV - Vibo Valentia"},
        {CodeList::RegimeFiscale, "RF01 - Regime Ordinario", "RF19 - Regime forfettario"},
        {CodeList::StatoLiquidazione, "LN - La societ\u00e0 NON \u00e8 in stato di liquidazione",
         "LS - La societ\u00e0 \u00e8 in stato di liquidazione"},
        {CodeList::Paese, "AD - Andorra", "ZW - Zimbabwe"},
        {CodeList::CondizioniPagamento, "TP01 - Pagamento a rate", "TP03 - Anticipo"},
        {CodeList::ModalitaPagamento, "MP01 - Contanti", "MP23 - PagoPA"},
        {CodeList::SocioUnico, "SM - Pi\u00f9 soci", "SU - Socio unico"},
        {CodeList::Natura, "N1   - Escluse ex art. 15", "N7   - IVA assolta in altro stato UE (vendite a distanza)"},
    };
    for (const auto& c : cases) {
        const CodeTable& t = codeTable(c.list);
        const QStringList shown = t.sortedRowTexts();
        EXPECT_EQ(shown.first(), QString::fromUtf8(c.first));
        EXPECT_EQ(shown.last(), QString::fromUtf8(c.last));
    }
    // Tables that list their rows in code order show them in that order.
    for (CodeList l : {CodeList::TipoDocumento, CodeList::Divisa, CodeList::Provincia, CodeList::RegimeFiscale,
                       CodeList::Paese, CodeList::ModalitaPagamento, CodeList::Natura})
        EXPECT_EQ(codeTable(l).sortedRowTexts(), codeTable(l).rowTexts()) << codeTable(l).form.toStdString();
    // Nauru stands between Nepal and Niue.
    const QStringList paesi = codeTable(CodeList::Paese).sortedRowTexts();
    const int nr = paesi.indexOf(QStringLiteral("NR - Nauru"));
    EXPECT_TRUE(paesi.at(nr - 1).startsWith(QStringLiteral("NP - ")));
    EXPECT_TRUE(paesi.at(nr + 1).startsWith(QStringLiteral("NU - ")));
}

TEST(CodeTables, CodesAreThoseOfTheOfficialSchema) {
    ASSERT_FALSE(schema().enumerations.isEmpty()) << "schema not found";
    // Each code table against the schema's enumeration: every code we offer is
    // allowed, and every allowed code is offered, except the nature codes N2, N3 and
    // N6, which the exchange system refuses for invoices issued since 2021.
    const struct {
        CodeList list;
        const char* type;
        QSet<QString> notOffered;
    } cases[] = {
        {CodeList::TipoDocumento, "TipoDocumentoType", {}},
        {CodeList::RegimeFiscale, "RegimeFiscaleType", {}},
        {CodeList::StatoLiquidazione, "StatoLiquidazioneType", {}},
        {CodeList::CondizioniPagamento, "CondizioniPagamentoType", {}},
        {CodeList::ModalitaPagamento, "ModalitaPagamentoType", {}},
        {CodeList::SocioUnico, "SocioUnicoType", {}},
        {CodeList::Natura, "NaturaType", {QStringLiteral("N2"), QStringLiteral("N3"), QStringLiteral("N6")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const QSet<QString> allowed = schema().enumerations.value(QLatin1String(c.type));
        ASSERT_FALSE(allowed.isEmpty());
        const QSet<QString> ours = codesOf(codeTable(c.list));
        EXPECT_EQ(sortedList(ours - allowed), QStringList());
        EXPECT_EQ(sortedList(allowed - ours), sortedList(c.notOffered));
    }
    // Codes the schema gives by pattern: provinces, countries, currencies.
    const struct {
        CodeList list;
        const char* type;
    } patterns[] = {
        {CodeList::Provincia, "ProvinciaType"}, {CodeList::Paese, "NazioneType"}, {CodeList::Divisa, "DivisaType"}};
    for (const auto& p : patterns) {
        const QString pattern = schema().patterns.value(QLatin1String(p.type));
        ASSERT_FALSE(pattern.isEmpty()) << p.type;
        const QRegularExpression re(QRegularExpression::anchoredPattern(pattern));
        for (const CodeRow& r : codeTable(p.list).rows) EXPECT_TRUE(re.match(r.code).hasMatch()) << qPrintable(r.code);
    }
}

TEST(CodeTables, CountriesCurrenciesAndProvincesAreThoseOfTheStandards) {
    const QJsonArray countries = isoCodes("iso_3166-1.json", "3166-1");
    const QJsonArray currencies = isoCodes("iso_4217.json", "4217");
    const QJsonArray subdivisions = isoCodes("iso_3166-2.json", "3166-2");
    ASSERT_FALSE(countries.isEmpty() || currencies.isEmpty() || subdivisions.isEmpty())
        << "the ISO lists of the iso-codes package are missing (scripts/setup.sh installs it)";

    // Countries: exactly the codes of ISO 3166-1.
    QSet<QString> iso3166;
    for (const auto& c : countries) iso3166.insert(c.toObject().value(QLatin1String("alpha_2")).toString());
    EXPECT_EQ(sortedList(codesOf(codeTable(CodeList::Paese))), sortedList(iso3166));

    // Currencies: every currency of ISO 4217 but its funds, precious metals,
    // drawing rights and testing codes is offered; every code offered is in the
    // standard or is a replaced one that stored invoices may hold.
    const QSet<QString> notCurrencies = {"BOV", "CHE", "CHW", "CLF", "COU", "MXV", "USN", "UYI", "UYW", "XAG", "XAU",
                                         "XBA", "XBB", "XBC", "XBD", "XDR", "XPD", "XPT", "XSU", "XTS", "XUA", "XXX"};
    QSet<QString> iso4217;
    for (const auto& c : currencies) iso4217.insert(c.toObject().value(QLatin1String("alpha_3")).toString());
    const CodeTable& divise = codeTable(CodeList::Divisa);
    EXPECT_EQ(sortedList(iso4217 - notCurrencies - codesOf(divise)), QStringList());
    for (const CodeRow& r : divise.rows) EXPECT_TRUE(iso4217.contains(r.code) || r.historical) << qPrintable(r.code);

    // Provinces: the two-letter subdivisions of Italy in ISO 3166-2, with Aosta
    // (whose region stands there in its place) and the four former provinces.
    QSet<QString> isoProvinces;
    for (const auto& s : subdivisions) {
        const QString code = s.toObject().value(QLatin1String("code")).toString();
        if (QRegularExpression(QStringLiteral("^IT-[A-Z]{2}$")).match(code).hasMatch())
            isoProvinces.insert(code.mid(3));
    }
    const CodeTable& prov = codeTable(CodeList::Provincia);
    EXPECT_EQ(sortedList(codesOf(prov, false)), sortedList(isoProvinces + QSet<QString>{QStringLiteral("AO")}));
    EXPECT_EQ(sortedList(codesOf(prov) - codesOf(prov, false)), (QStringList{"CI", "OG", "OT", "VS"}));
    EXPECT_FALSE(isoProvinces.contains(QStringLiteral("VU")));
}

TEST(CodeTables, APickWritesTheRowOrItsCodeIntoTheTokensField) {
    const struct {
        CodeList list;
        const char* token;
        const char* field;
        const char* row;
        const char* written;
    } cases[] = {
        {CodeList::TipoDocumento, "tipodocumento", "TipoDocumento", "TD01 - Fattura", "TD01 - Fattura"},
        {CodeList::Divisa, " divisa ", "Divisa", "EUR - Euro", "EUR - Euro"},
        {CodeList::Provincia, "provditta", "ProvDitta", "AG - Agrigento", "AG - Agrigento"},
        {CodeList::Provincia, "ufficioditta", "UfficioDitta", "AG - Agrigento", "AG - Agrigento"},
        {CodeList::Provincia, "provcliente", "ProvCliente", "AG - Agrigento", "AG"},
        {CodeList::RegimeFiscale, "regimefiscaleditta", "RegimeFiscaleDitta", "RF19 - Regime forfettario",
         "RF19 - Regime forfettario"},
        {CodeList::StatoLiquidazione, "statoliquidazioneditta", "StatoLiquidazioneDitta",
         "LN - La societ\u00e0 NON \u00e8 in stato di liquidazione",
         "LN - La societ\u00e0 NON \u00e8 in stato di liquidazione"},
        {CodeList::Paese, "paesecliente", "PaeseCliente", "IT - Italia", "IT - Italia"},
        {CodeList::Paese, "nazionecliente", "NazioneCliente", "IT - Italia", "IT - Italia"},
        {CodeList::CondizioniPagamento, "condizionipagamento", "CondizioniPagamento", "TP02 - Pagamento completo",
         "TP02 - Pagamento completo"},
        {CodeList::ModalitaPagamento, "modalitapagamento", "ModalitaPagamento", "MP05 - Bonifico", "MP05 - Bonifico"},
        {CodeList::SocioUnico, "sociounico", "SocioUnico", "SU - Socio unico", "SU - Socio unico"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.token);
        const CodeTarget* t = codeTable(c.list).target(QLatin1String(c.token));
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->field, QLatin1String(c.field));
        EXPECT_GE(fatturaLayout().indexOf(t->field), 0);
        EXPECT_EQ(CodeTable::pickedValue(*t, QString::fromUtf8(c.row)), QString::fromUtf8(c.written));
    }
    // Tokens are compared case included; another table's token names nothing.
    EXPECT_EQ(codeTable(CodeList::Divisa).target(QStringLiteral("Divisa")), nullptr);
    EXPECT_EQ(codeTable(CodeList::Divisa).target(QStringLiteral("tipodocumento")), nullptr);
    EXPECT_EQ(codeTable(CodeList::Divisa).target(QString()), nullptr);

    // A row longer than its field is stored cut, with its code whole.
    for (CodeList l : codeLists()) {
        for (const CodeTarget& t : codeTable(l).targets) {
            const int capacity = fatturaLayout().at(fatturaLayout().require(t.field)).capacity;
            for (const QString& row : codeTable(l).rowTexts()) {
                const QString stored = CodeTable::pickedValue(t, row).left(capacity);
                EXPECT_EQ(leadingCode(stored), leadingCode(row)) << qPrintable(t.field + QLatin1Char(' ') + row);
            }
        }
    }
}
