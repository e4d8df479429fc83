/*
 * Maps a class name to a factory, a kind and a guarded pointer to its window. Opening sends panels
 * to the main window and other kinds to a modal call that gets a factory callback, while
 * EnsureRegisteredWindow only creates. Both build through make(), which sets the closing behaviour
 * by kind.
 */
#include "core/WindowRegistry.h"
#include "core/FormOpener.h"
#include "core/MainWindowService.h"
#include <QHash>
#include <QMap>

namespace {
struct Entry
{
    WindowKind kind;
    WindowFactory factory;
    QPointer<QWidget> instance;
};

QMap<QString, Entry> &entries()
{
    static QMap<QString, Entry> e;
    return e;
}

bool freesItself(WindowKind k)
{
    return k == WindowKind::List || k == WindowKind::Report;
}
} // namespace

void RegisterWindow(const QString &className, WindowKind kind, WindowFactory factory)
{
    // Registering a name again replaces its entry, and the new one starts without an instance.
    entries().insert(className, Entry{kind, std::move(factory), {}});
}

bool IsWindowRegistered(const QString &className)
{
    return entries().contains(className);
}

WindowKind RegisteredWindowKind(const QString &className)
{
    // An unknown name yields a default entry, whose kind reads as Document.
    return entries().value(className).kind;
}

QStringList RegisteredWindows()
{
    return entries().keys();
}

QWidget *RegisteredWindowInstance(const QString &className)
{
    auto it = entries().find(className);
    return it == entries().end() ? nullptr : it->instance.data();
}

namespace {
QWidget *make(Entry &e)
{
    QWidget *w = e.factory();
    // Closing then deletes the widget, and the QPointer in the entry turns null by itself.
    if (freesItself(e.kind))
        w->setAttribute(Qt::WA_DeleteOnClose, true);
    return w;
}
} // namespace

QWidget *EnsureRegisteredWindow(const QString &className)
{
    auto it = entries().find(className);
    if (it == entries().end())
        return nullptr;
    if (!it->instance)
        it->instance = make(*it);
    return it->instance;
}

int OpenRegisteredWindow(const QString &className)
{
    auto it = entries().find(className);
    if (it == entries().end())
        return -1;
    if (it->kind == WindowKind::Panel) {
        OpenNavigationPanel(className, true);
        return 0;
    }
    Entry &e = *it;
    return ShowFormModal([&e] { return make(e); }, e.instance);
}

void ClearWindowRegistry()
{
    for (Entry &e : entries())
        delete e.instance.data();
    entries().clear();
}
