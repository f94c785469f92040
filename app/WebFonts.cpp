#include "WebFonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QString>
#include <QStringList>

void AddCompiledFonts() {
    for (const char* file : {":/fonts/DejaVuSansCondensed.ttf", ":/fonts/DejaVuSansCondensed-Bold.ttf"}) {
        const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(file));
        // Under the family name the font database gives it (FreeType's
        // takes the typographic family, "DejaVu Sans", in a condensed style).
        for (const QString& family : QFontDatabase::applicationFontFamilies(id))
            QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), family);
    }
    // The same family at its normal width, which Qt for WebAssembly names
    // as its default font.
    QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/DejaVuSans.ttf"));
}
