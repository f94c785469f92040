#include "FontSubstitutes.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>

#include "FontFiles.h"

namespace {

// The stand-in's family as Debian's fonts-dejavu-extra installs it.
constexpr char kStandInFamily[] = "DejaVu Sans Condensed";

}  // namespace

QFont DesignFont(int pixels, bool bold) {
    QFont font(QString::fromLatin1(kDesignFont));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QStringList SubstituteDesignFont(const QString& folder) {
    const QString design = QString::fromLatin1(kDesignFont);
    QStringList loaded;
    if (!folder.isEmpty()) {
        const QDir dir(folder);
        for (const char* file : kStandInFontFiles) {
            const int id = QFontDatabase::addApplicationFont(dir.filePath(QString::fromLatin1(file)));
            // Under the family name this font database gives it: FreeType's
            // takes the typographic family, "DejaVu Sans", in a condensed style.
            for (const QString& family : QFontDatabase::applicationFontFamilies(id)) {
                QFont::insertSubstitution(design, family);
                if (!loaded.contains(family)) loaded.append(family);
            }
        }
    }
    QFont::insertSubstitution(design, QString::fromLatin1(kStandInFamily));
    return loaded;
}
