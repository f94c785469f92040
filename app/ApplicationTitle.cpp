/*
 * Reduces a path to a title by string operations alone.
 */
#include "ApplicationTitle.h"

QString TitleFromFile(const QString& executablePath) {
    // With no '/', lastIndexOf gives -1, so mid(0) keeps the whole string.
    QString title = executablePath.mid(executablePath.lastIndexOf(u'/') + 1);
    const qsizetype point = title.indexOf(u'.');
    if (point >= 0) title.truncate(point);
    if (title.size() > 1) title = title.left(1) + title.mid(1).toLower();
    return title;
}
