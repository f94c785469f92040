#include "WebFonts.h"

#include <QFontDatabase>
#include <QString>

#include "FontFiles.h"
#include "FontSubstitutes.h"

void AddCompiledFonts() {
    SubstituteDesignFont(QStringLiteral(":/fonts"));
    // The same family at its normal width, which Qt for WebAssembly names
    // as its default font.
    QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/") + QString::fromLatin1(kDefaultFontFile));
}
