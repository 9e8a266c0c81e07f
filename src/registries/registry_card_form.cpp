#include "registries/registry_card_form.h"

#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <stdexcept>

#include "common/fixed_field.h"
#include "dialogs/codfisc.h"
#include "ui/record_binding.h"
#include "ui/reports/card_print.h"

namespace kv {
namespace {

QVector<CardRow> cardRows(const std::vector<std::pair<QString, PrintedText>>& rows) {
    QVector<CardRow> out;
    for (const auto& [caption, value] : rows) out.push_back({caption, value});
    return out;
}

}  // namespace

RegistryCardForm::RegistryCardForm(const QString& name, const QString& title, const RecordLayout& layout,
                                   std::function<QString()> archivePath, QWidget* parent)
    : CardForm(layout, std::move(archivePath), Frame::CommandColumn, parent) {
    setObjectName(name);
    setWindowTitle(title);
    setWindowState(Qt::WindowMaximized);
    resize(1280, 800);
}

void RegistryCardForm::buildCard(CardTables tables, const QStringList& column) {
    struct Standard {
        const char* name;
        const char* caption;
        const char* hint;
        QPushButton* RegistryCardForm::*member;
    };
    static const Standard standard[] = {
        {"cmdNuovo", "Nuovo", "Prepara la schermata per la registrazione di una nuova scheda.", nullptr},
        {"cmdSalva", "Salva", "Salva la scheda corrente in archivio.", nullptr},
        {"cmdDuplica", "Duplica",
         "Prepara la schermata per la registrazione di una nuova scheda duplicando i dati correnti.", nullptr},
        {"cmdTrova", "Trova", "Trova una scheda in archivio.", &RegistryCardForm::cmdTrova},
        {"cmdStampa", "Stampa", "Stampa la scheda corrente.", &RegistryCardForm::cmdStampa},
        {"cmdAnteprima", "Anteprima", "Visualizza l'anteprima di stampa.", &RegistryCardForm::cmdAnteprima},
        {"cmdPDF", "Crea PDF", "Esporta la scheda in formato PDF.", &RegistryCardForm::cmdPDF},
        {"cmdEsporta", "Esporta archivio", "Esporta le schede in archivio in un file di Microsoft Excel.",
         &RegistryCardForm::cmdEsporta},
        {"cmdGuida", "Guida", "Visualizza la pagina della guida sensibile al contesto.", &RegistryCardForm::cmdGuida},
        {"cmdEsci", "Esci", "Esci da questa schermata di lavoro.", nullptr},
    };
    // The arrows around the position label.
    static const Standard arrows[] = {
        {"cmdPrimo", "\u00ab", "Visualizza la prima scheda in archivio.", nullptr},
        {"cmdIndietro", "\u2039", "Visualizza la scheda precedente in archivio.", nullptr},
        {"cmdAvanti", "\u203a", "Visualizza la scheda successiva in archivio.", nullptr},
        {"cmdUltimo", "\u00bb", "Visualizza l'ultima scheda in archivio.", nullptr},
    };
    auto row = [this](const Standard& s) {
        CardCommand c(QLatin1String(s.name), QString::fromUtf8(s.caption), QString::fromUtf8(s.hint));
        if (s.member) c.into(this->*s.member);
        return c;
    };
    std::vector<CardCommand> own = std::move(tables.commands);
    std::vector<CardCommand>& commands = tables.commands;
    commands.clear();
    for (const QString& name : column) {
        const auto s = std::find_if(std::begin(standard), std::end(standard),
                                    [&](const Standard& x) { return name == QLatin1String(x.name); });
        const auto o = std::find_if(own.begin(), own.end(), [&](const CardCommand& c) { return c.name() == name; });
        if (o != own.end()) {
            commands.push_back(*o);
            own.erase(o);
        } else if (s != std::end(standard)) {
            commands.push_back(row(*s));
        } else {
            throw std::logic_error("no command " + name.toStdString());
        }
    }
    commands.insert(commands.end(), own.begin(), own.end());
    for (const Standard& s : arrows) commands.push_back(row(s).navigation());
    build(tables);
}

void RegistryCardForm::cmdStampaClick() {
    const CardContent c = cardPrint();
    CardPrint::print(c.title, cardRows(c.rows), c.printName, this);
}

void RegistryCardForm::cmdAnteprimaClick() {
    const CardContent c = cardPrint();
    CardPrint::preview(c.title, cardRows(c.rows), c.printName, this);
}

void RegistryCardForm::cmdPDFClick() {
    const CardContent c = cardPrint();
    CardPrint::exportPdf(c.title, cardRows(c.rows), c.pdfName, this);
}

QString RegistryCardForm::printName(const QString& kind, const QString& codeField,
                                    const QStringList& nameFields) const {
    const auto text = [this](const QString& field) {
        const QWidget* c = field.isEmpty() ? nullptr : control(field);
        return c ? trimBlanks(RecordBinding::text(c)) : QString();
    };
    QStringList parts = {kind};
    const QString code = text(codeField);
    parts << (code.isEmpty() ? trimBlanks(lblPosizione->text()) : code);
    for (const QString& field : nameFields) parts << text(field);
    parts.removeAll(QString());
    return parts.join(QLatin1Char(' '));
}

void RegistryCardForm::btnCodFiscClick() {
    const QWidget* field = control(QStringLiteral("CodFisc"));
    checkTaxCode(this, field ? RecordBinding::text(field) : QString());
}

}  // namespace kv
