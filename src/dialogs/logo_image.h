#pragma once
#include <QImage>
#include <QString>

namespace kv {

// The workshop's logo, kept as the Windows bitmap "Logo.bmp" in the program folder
// and printed on the documents.

// The built-in logo shown when "Logo.bmp" is missing or unreadable: a blue euro sign
// on white, drawn by the program.
QImage defaultLogo();
// The empty logo: a white picture of 2 by 2 pixels.
QImage blankLogo();
// program folder + "Logo.bmp".
QString logoFile();
// The logo to show or print: "Logo.bmp", or defaultLogo() when it is missing or
// cannot be read.
QImage workshopLogo();
// Writes `image` as "Logo.bmp" (a Windows bitmap, replaced whole). On failure the
// previous file is left as it was and `error` says why.
bool saveWorkshopLogo(const QImage& image, QString* error = nullptr);

}  // namespace kv
