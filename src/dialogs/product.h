#pragma once
#include <QString>

namespace kv {

// The product's name, addresses and notice, as the menus and boxes show them.
namespace product {
inline QString name() { return QStringLiteral("Kavelto 9.0"); }
inline QString webSite() { return QStringLiteral("https://www.kavelto.example"); }
inline QString supportEmail() { return QStringLiteral("assistenza@kavelto.example"); }
inline QString notice() { return QStringLiteral("Tutti i diritti riservati."); }
}  // namespace product

}  // namespace kv
