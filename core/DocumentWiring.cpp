#include "core/DocumentWiring.h"
#include "core/DialogService.h"
#include "core/GridHelpers.h"
#include "platform/data/DataSet.h"
#include "platform/widgets/DataGrid.h"
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTabWidget>

namespace docform {

widgets::DataGrid *MakeDropDownGrid(QWidget *window, const char *name, std::function<void(int listNo)> apply)
{
    auto *grid = new widgets::DataGrid(window);
    grid->setObjectName(QLatin1String(name));
    PrepareDropDownGrid(grid);
    grid->hide();
    QObject::connect(grid, &widgets::DataGrid::cellPressed, window,
                     [grid, apply](int, int, const QPoint &) { apply(grid->property("listNo").toInt()); });
    return grid;
}

void OnFocusEntering(QWidget *area, QObject *context, std::function<void()> entered)
{
    QObject::connect(qApp, &QApplication::focusChanged, context, [area, entered](QWidget *old, QWidget *now) {
        auto inside = [area](QWidget *w) { return w && (w == area || area->isAncestorOf(w)); };
        if (inside(now) && !inside(old))
            entered();
    });
}

db::DataSet &EditableCurrentLine(db::DataSet &d)
{
    if (d.isEmpty())
        d.append();
    if (!d.isEditing())
        d.edit();
    return d;
}

QString AcceptedPick(QWidget *picker, const std::function<const db::DataSet *()> &selection, const char *field)
{
    if (DialogService::current().execModal(picker) != QDialog::Accepted)
        return {};
    const db::DataSet *rows = selection();
    if (!rows || !rows->isActive() || rows->isEmpty())
        return {};
    return rows->value(QLatin1String(field)).toString().trimmed();
}

void InsertIfAsked(QObject *window, db::DataSet *master)
{
    if (!window->property("openInInsertState").toBool())
        return;
    window->setProperty("openInInsertState", false);
    if (master && master->isActive())
        master->append();
}

void FillWhenPageShown(QTabWidget *tabs, int page, QLineEdit *box, std::function<void()> fill)
{
    QObject::connect(tabs, &QTabWidget::currentChanged, box, [page, box, fill](int shown) {
        if (shown == page && box->text().isEmpty())
            fill();
    });
}

} // namespace docform
