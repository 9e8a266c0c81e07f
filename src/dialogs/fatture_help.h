#pragma once
#include <QString>
#include <QStringList>

namespace kv {

// The help of the electronic-invoice section ("Applicazione Gestione Fatture
// XML."), kept as text in the program's resources: 37 paragraphs. The section
// menu and the invoice form show it.
QString fattureHelpTitle();
QStringList fattureHelpParagraphs();
QString fattureHelpText();

}  // namespace kv
