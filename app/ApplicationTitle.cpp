#include "ApplicationTitle.h"

QString TitreDepuisFichier(const QString& cheminExecutable) {
    QString titre = cheminExecutable.mid(cheminExecutable.lastIndexOf(u'/') + 1);
    const qsizetype point = titre.indexOf(u'.');
    if (point >= 0) titre.truncate(point);
    if (titre.size() > 1) titre = titre.left(1) + titre.mid(1).toLower();
    return titre;
}
