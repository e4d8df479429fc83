/*
 * Opens a registered window modally under a caller's caption, and closes a form's drop-downs on a
 * press elsewhere. For the latter a DropDownCloser, owned by the form, filters the events of the
 * form and of its descendants outside the drop-downs.
 */
#include "core/PopupHelpers.h"
#include "core/DialogService.h"
#include "core/WindowRegistry.h"
#include <QEvent>
#include <QPointer>
#include <QWidget>

int OpenRegisteredWindowAs(const QString &className, const QString &caption)
{
    QWidget *w = EnsureRegisteredWindow(className);
    if (!w)
        return -1;
    // Without a declared "caption" property, setProperty would only add a dynamic one and no title
    // would change, hence the test.
    if (w->metaObject()->indexOfProperty("caption") >= 0)
        w->setProperty("caption", caption);
    else
        w->setWindowTitle(caption);
    return DialogService::current().execModal(w);
}

namespace {
// Watches a form's widgets and hides its drop-downs on a mouse-down outside them.
class DropDownCloser : public QObject
{
public:
    DropDownCloser(QWidget *form, const QList<QWidget *> &dropDowns) : QObject(form)
    {
        // QPointers turn null when a drop-down is deleted, so the closer can outlast it.
        for (QWidget *d : dropDowns)
            m_dropDowns << d;
    }
    bool inside(const QWidget *w) const
    {
        for (const QPointer<QWidget> &d : m_dropDowns)
            if (d && (w == d || d->isAncestorOf(w)))
                return true;
        return false;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress) {
            auto *w = qobject_cast<QWidget *>(watched);
            if (w && !inside(w))
                for (const QPointer<QWidget> &d : m_dropDowns)
                    if (d)
                        d->hide();
        }
        // The press still reaches the widget it was meant for, so the same click also does its
        // usual work.
        return false;
    }

private:
    QList<QPointer<QWidget>> m_dropDowns;
};
} // namespace

void HideDropDownsOnClickElsewhere(QWidget *form, const QList<QWidget *> &dropDowns)
{
    auto *closer = new DropDownCloser(form, dropDowns);
    for (QWidget *w : form->findChildren<QWidget *>())
        if (!closer->inside(w))
            w->installEventFilter(closer);
    form->installEventFilter(closer);
}
