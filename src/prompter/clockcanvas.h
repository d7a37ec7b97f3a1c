#pragma once

#include <QImage>
#include <QTime>
#include <QWidget>

// The clock text: the hour without a leading zero, then minutes and seconds.
QString clocktext(const QTime &time);

// The control bar's clock: draws its text into a picture of its own and
// paints that picture.
class myclockcanvas : public QWidget
{
    Q_OBJECT

public:
    explicit myclockcanvas(QWidget *parent = nullptr);

    // Draws the text as the clock.
    void update(const QString &text);
    // How many times the clock was drawn.
    int drawcount() const { return m_drawcount; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage clockpict;
    int m_drawcount = 0;
};

// The control bar's name display; nothing gives it a name, so it stays blank.
class mynamecanvas : public QWidget
{
    Q_OBJECT

public:
    explicit mynamecanvas(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage namepict;
};
