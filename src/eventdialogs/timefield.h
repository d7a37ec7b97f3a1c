#pragma once

#include <QLineEdit>

// The time of an event: minutes, a colon and two digits of seconds. It takes
// one to three digits of minutes, so lengths of ten minutes and more can be
// typed; "_" stands for a digit not typed yet, as a fixed mask would show it.
class timefield : public QLineEdit
{
    Q_OBJECT

public:
    explicit timefield(QWidget *parent = nullptr);

    // The time with every position it lacks shown as "_": "1:3" is "1:3_",
    // ":3" is "_:3_", and digits typed without a colon fill the minute, then
    // the seconds ("130" is "1:30"; from three digits on, the last two are
    // the seconds: "1230" is "12:30"). Empty when nothing was typed; any other
    // text comes back as it is.
    QString maskedtext() const;
};
