#pragma once
#include <QString>
#include <QStringList>

namespace kv {

// The help texts of the menus, kept as text in the program's resources.

// The general help of the main menu ("Uno sguardo a Kavelto 9.0."): 140 paragraphs.
QStringList generalHelpParagraphs();
QString generalHelpText();

// The help of the estimates and transport documents ("Emissione di preventivi e
// DDT."): paragraphs 80 to 98 of the general help, word for word. The documents
// menu and the four document forms show it.
QStringList documentsHelpParagraphs();
QString documentsHelpText();

}  // namespace kv
