#pragma once

#include <QComboBox>

// A popup menu that can select a row by its text.
class QZPop : public QComboBox
{
    Q_OBJECT
public:
    using QComboBox::QComboBox;

    // Selects the first row whose text equals text, ignoring case. A value
    // that no row shows is added as an extra last row and selected, so the
    // popup never shows another value than the one it was given.
    void setitem(const QString &text);
};
