/*
 * Checks that ApplyHintTiming gives widgets made before and after the call the same tooltip
 * duration, HintHidePauseMs, and a wake-up delay of zero, child widgets included.
 */
#include "core/HintTiming.h"
#include "tests/support/TestRegistry.h"
#include <QApplication>
#include <QLabel>
#include <QStyle>
#include <QTest>

class HintTimingTest : public QObject
{
    Q_OBJECT
private slots:
    void hintsStayUpAMinuteInEveryWindow()
    {
        QWidget before;
        before.show();
        ApplyHintTiming();
        ApplyHintTiming(); // a second call changes nothing
        QWidget after;
        auto *child = new QLabel(QStringLiteral("客户"), &after);
        QWidget own;
        // Set before the window is shown, so finding 5000 at the end shows that neither showing
        // nor the timing replaces a widget's own duration.
        own.setToolTipDuration(5000);
        after.show();
        own.show();
        QCOMPARE(before.toolTipDuration(), HintHidePauseMs);
        QCOMPARE(after.toolTipDuration(), HintHidePauseMs);
        QCOMPARE(child->toolTipDuration(), HintHidePauseMs);
        QCOMPARE(own.toolTipDuration(), 5000);
        QCOMPARE(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 0);
        QCOMPARE(child->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, child), 0);
    }
};

TAVREL_TEST(HintTimingTest);
#include "HintTimingTest.moc"
