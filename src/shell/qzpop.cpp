/*
 * Selects a row by text, ignoring case, adding unknown text first.
 */
#include "shell/qzpop.h"

void QZPop::setitem(const QString &text)
{
    int row = findText(text, Qt::MatchFixedString);
    if (row < 0) {
        addItem(text);
        row = count() - 1;
    }
    setCurrentIndex(row);
}
