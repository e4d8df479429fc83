#include "core/HintTiming.h"
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QProxyStyle>
#include <QWidget>

namespace {

// The application's style, with hints that wake up at once.
class HintTimingStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

void keepHintUp(QWidget *w)
{
    // A widget that chose its own duration keeps it.
    if (w->toolTipDuration() < 0)
        w->setToolTipDuration(HintHidePauseMs);
}

// Gives each widget the hint duration when it is first polished.
class HintTimingFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Polish && watched->isWidgetType())
            keepHintUp(static_cast<QWidget *>(watched));
        return false;
    }
};

} // namespace

void ApplyHintTiming()
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!app)
        return;
    static QPointer<HintTimingFilter> filter;
    if (!filter) {
        filter = new HintTimingFilter(app);
        app->installEventFilter(filter);
    }
    if (!dynamic_cast<HintTimingStyle *>(QApplication::style()))
        QApplication::setStyle(new HintTimingStyle(QApplication::style()->name()));
    for (QWidget *w : QApplication::allWidgets())
        keepHintUp(w);
}
