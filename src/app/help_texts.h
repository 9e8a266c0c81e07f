#pragma once
#include <QString>
#include <QStringList>

namespace kv {

// The help pages of the menus (common/help_page.h).

// The general help of the main menu ("Uno sguardo a Kavelto 9.0."): the page
// "app/generale", 140 paragraphs.
QStringList generalHelpParagraphs();
QString generalHelpText();

// The help of the estimates and transport documents ("Emissione di preventivi e
// DDT."): paragraphs 80 to 98 of the general help, word for word. The documents
// menu and the four document forms show it.
QStringList documentsHelpParagraphs();
QString documentsHelpText();

}  // namespace kv
