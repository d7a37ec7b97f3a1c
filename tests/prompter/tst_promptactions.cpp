/*
 * Checks the two translators that turn input into a PromptAction: keyaction for a one-character
 * key string and remoteaction for a remote-control code. Each data row gives an input and the
 * expected action. A default-built A{} means the input does nothing, and the test compares actions
 * with QCOMPARE.
 */
#include "prompter/promptactions.h"
#include "prompter/remotecodes.h"

#include <QtTest>

// Registering PromptAction lets it be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(PromptAction)

namespace {
using A = PromptAction;
// Builds a Step action that carries n; the shifted-key rows pass negative counts.
PromptAction step(int n)
{
    return {A::Step, n};
}
} // namespace

class TestPromptActions : public QObject
{
    Q_OBJECT

private slots:
    void keys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<PromptAction>("action");
        // The row names give these single control characters as arrow keys: up slows, down speeds,
        // left goes to the top and right does nothing.
        QTest::newRow("up arrow") << QString(QChar(30)) << A{A::Slower};
        QTest::newRow("down arrow") << QString(QChar(31)) << A{A::Faster};
        QTest::newRow("escape") << QString(QChar(27)) << A{A::Close};
        QTest::newRow("left arrow") << QString(QChar(28)) << A{A::Top};
        QTest::newRow("right arrow") << QString(QChar(29)) << A{};
        QTest::newRow("+") << "+" << A{A::Faster};
        QTest::newRow("-") << "-" << A{A::Slower};
        // The digits 0 to 9 each give a step of their own value, so "0" is step(0).
        for (int n = 0; n <= 9; ++n)
            QTest::addRow("%d", n) << QString::number(n) << step(n);
        // The shifted symbols are taken in order, and position n gives step -(n+1): '!' is
        // step(-1) and '*' is step(-8). There are only eight, so "(" below expects no action.
        const QString shifted = QStringLiteral("!@#$%^&*");
        for (int n = 0; n < shifted.size(); ++n)
            QTest::addRow("shifted %d", n + 1) << QString(shifted.at(n)) << step(-(n + 1));
        QTest::newRow("space") << " " << A{A::Pause};
        QTest::newRow("letter") << "a" << A{};
        QTest::newRow("( is not step -9") << "(" << A{};
        QTest::newRow("= is not +") << "=" << A{};
        // Only a single character counts as a key: the empty string and "12" both expect the empty
        // action, and "12" is not step(1).
        QTest::newRow("empty") << "" << A{};
        QTest::newRow("two characters") << "12" << A{};
    }
    void keys()
    {
        QFETCH(QString, key);
        QFETCH(PromptAction, action);
        QCOMPARE(keyaction(key), action);
    }

    void remote_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<PromptAction>("action");
        using namespace RemoteCodes;
        QTest::newRow("volume plus") << int(VolumePlus) << A{A::Faster};
        QTest::newRow("volume minus") << int(VolumeMinus) << A{A::Slower};
        QTest::newRow("menu") << int(Menu) << A{A::Close};
        QTest::newRow("play") << int(Play) << A{A::Pause};
        // Short right and left presses do nothing, but held right steps by 5 and held left goes to
        // the top. Menu closes whether short or held, and the volume keys act the same either way.
        QTest::newRow("right") << int(Right) << A{};
        QTest::newRow("left") << int(Left) << A{};
        QTest::newRow("right held") << int(RightHeld) << step(5);
        QTest::newRow("left held") << int(LeftHeld) << A{A::Top};
        QTest::newRow("menu held") << int(MenuHeld) << A{A::Close};
        QTest::newRow("play held") << int(PlayHeld) << A{};
        QTest::newRow("taken over") << int(TakenOver) << A{};
        QTest::newRow("volume plus held") << int(VolumePlusHeld) << A{A::Faster};
        QTest::newRow("volume minus held") << int(VolumeMinusHeld) << A{A::Slower};
        // A bare 3 and zero, neither named from RemoteCodes, both expect the empty action.
        QTest::newRow("unknown") << 3 << A{};
        QTest::newRow("zero") << 0 << A{};
    }
    void remote()
    {
        QFETCH(int, code);
        QFETCH(PromptAction, action);
        QCOMPARE(remoteaction(code), action);
    }
};

QTEST_GUILESS_MAIN(TestPromptActions)
#include "tst_promptactions.moc"
