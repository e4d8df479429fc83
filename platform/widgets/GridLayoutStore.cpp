/*
 * Turns a user's arrangement of grids, windows and input controls into strings of one INI section
 * and back again. The section name is fixed when a store is built, with the shared qualifier in
 * front, and the save and restore methods form their keys alike from object names and column ids.
 * Restoring passes over entries that are absent or do not parse. The save methods only fill m_ini;
 * save() writes the file and so has to come last.
 */
#include "platform/widgets/GridLayoutStore.h"
#include "platform/system/ProgramFolder.h"
#include "platform/widgets/DataGrid.h"
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <algorithm>

namespace widgets {

QString GridLayoutStore::configFile(const QString &fileName)
{
    return QDir(sys::programFolder()).filePath(QStringLiteral("ConfigFile/") + fileName);
}

namespace {
// Kept inside a function, so the string exists at first use even when another static object asks
// for it during start-up.
QString &qualifierStore()
{
    static QString qualifier;
    return qualifier;
}
} // namespace

// Reaches only the stores built afterwards; an existing one keeps the section name it was
// constructed with, so the qualifier has to be set first.
void GridLayoutStore::setProgramQualifier(const QString &qualifier)
{
    qualifierStore() = qualifier;
}

QString GridLayoutStore::programQualifier()
{
    return qualifierStore();
}

// With the qualifier "Shop" the section "Main" becomes "Shop.Main"; without one it stays "Main".
// An empty section stays empty rather than becoming "Shop.".
GridLayoutStore::GridLayoutStore(const QString &iniPath, const QString &section)
    : m_ini(iniPath)
    , m_section(qualifierStore().isEmpty() || section.isEmpty() ? section
                                                                 : qualifierStore() + QLatin1Char('.') + section)
{
}

bool GridLayoutStore::save() const
{
    return m_ini.save();
}

void GridLayoutStore::setValue(const QString &key, const QString &value)
{
    m_ini.writeString(m_section, key, value);
}

QString GridLayoutStore::value(const QString &key, const QString &defaultValue) const
{
    return m_ini.readString(m_section, key, defaultValue);
}

// Grids without an object name all share the key "Grid", so a window with several grids must name
// them or they overwrite each other's entries.
QString GridLayoutStore::gridKey(const DataGrid *grid)
{
    return grid->objectName().isEmpty() ? QStringLiteral("Grid") : grid->objectName();
}

// Gives each column an id unique within the grid, case ignored: "Qty", "qty" and "QTY" yield
// "Qty", "qty#2" and "QTY#3", and two unnamed columns yield "#" and "##2". The list is in column
// order, so ids[i] belongs to column(i), which the callers rely on.
QStringList GridLayoutStore::columnIds(const DataGrid *grid)
{
    QStringList ids;
    for (int i = 0; i < grid->columnCount(); ++i) {
        QString base = grid->column(i)->name();
        if (base.isEmpty())
            base = QStringLiteral("#");
        QString id = base;
        for (int n = 2; ids.contains(id, Qt::CaseInsensitive); ++n)
            id = base + u'#' + QString::number(n);
        ids << id;
    }
    return ids;
}

// The position written is the column's present index, so a hidden column keeps its place as well.
// A visible column at index 3 without a user width is stored as "3,0,1".
void GridLayoutStore::saveGrid(const DataGrid *grid, bool fonts)
{
    const QString g = gridKey(grid);
    const QStringList ids = columnIds(grid);
    for (int i = 0; i < ids.size(); ++i) {
        const GridColumn *c = grid->column(i);
        // Only a width the user chose is kept: 0 lets the next opening fit the column again.
        m_ini.writeString(m_section, g + u'.' + ids[i],
                          QStringLiteral("%1,%2,%3").arg(i).arg(c->hasUserWidth() ? c->width() : 0).arg(c->isVisible() ? 1 : 0));
    }
    saveDropDowns(grid);
    if (fonts) {
        m_ini.writeString(m_section, g + QStringLiteral(".Font"), grid->font().toString());
        m_ini.writeString(m_section, g + QStringLiteral(".TitleFont"), grid->titleFont().toString());
    }
}

// Columns without a user size are skipped, not cleared, so an entry written earlier for them stays
// in the section.
void GridLayoutStore::saveDropDowns(const DataGrid *grid)
{
    const QString g = gridKey(grid);
    const QStringList ids = columnIds(grid);
    for (int i = 0; i < ids.size(); ++i) {
        const GridColumn *c = grid->column(i);
        if (c->hasUserDropDownSize())
            m_ini.writeString(m_section, g + u'.' + ids[i] + QStringLiteral(".DropDown"),
                              QStringLiteral("%1,%2").arg(c->dropDownRows()).arg(c->dropDownWidth()));
    }
}

// Works in two passes: the first reads every column's entry and applies size and visibility, the
// second moves the columns. The ids are taken before anything moves, and the entries hold column
// pointers because indexes change with each move.
bool GridLayoutStore::restoreGrid(DataGrid *grid, bool fonts) const
{
    const QString g = gridKey(grid);
    const QStringList ids = columnIds(grid);
    struct Entry
    {
        GridColumn *column;
        double position;
    };
    std::vector<Entry> order;
    bool any = false;
    // Starting at -1 puts a new column at the far left in front of stored position 0: -1 + 0.5 +
    // 0.001 = -0.499. Two new columns after one stored at 2 get 2.501 and 2.502, so they keep
    // their order and stay ahead of position 3.
    double lastPos = -1;
    int unstored = 0;
    for (int i = 0; i < ids.size(); ++i) {
        GridColumn *c = grid->column(i);
        const QStringList drop = m_ini.readString(m_section, g + u'.' + ids[i] + QStringLiteral(".DropDown")).split(u',');
        bool okRows = false, okDropWidth = false;
        const int dropRows = drop.size() == 2 ? drop[0].trimmed().toInt(&okRows) : 0;
        const int dropWidth = drop.size() == 2 ? drop[1].trimmed().toInt(&okDropWidth) : 0;
        // Both numbers must parse and be positive, otherwise the column keeps the drop-down size
        // it has.
        if (okRows && okDropWidth && dropRows > 0 && dropWidth > 0) {
            c->setUserDropDownSize(dropRows, dropWidth);
            any = true;
        }
        const QStringList parts = m_ini.readString(m_section, g + u'.' + ids[i]).split(u',');
        bool okPos = false, okWidth = false;
        const int pos = parts.size() == 3 ? parts[0].trimmed().toInt(&okPos) : 0;
        const int width = parts.size() == 3 ? parts[1].trimmed().toInt(&okWidth) : 0;
        if (!okPos || !okWidth) {
            // Not stored (a column added since): it stays behind its left neighbour.
            order.push_back({c, lastPos + 0.5 + 0.001 * ++unstored});
            continue;
        }
        any = true;
        lastPos = pos;
        unstored = 0;
        if (width > 0)
            c->setUserWidth(width);
        c->setVisible(parts[2].trimmed() != QLatin1String("0"));
        order.push_back({c, double(pos)});
    }
    // With nothing stored for the columns the designed order is left untouched. Otherwise the
    // columns are settled from the left: those before target are already final, so the one wanted
    // next is found at target or to its right, and its index is looked up afresh because earlier
    // moves shifted it.
    if (any) {
        std::stable_sort(order.begin(), order.end(), [](const Entry &a, const Entry &b) { return a.position < b.position; });
        for (int target = 0; target < int(order.size()); ++target) {
            const int from = grid->columnIndex(order[size_t(target)].column);
            if (from != target)
                grid->moveColumn(from, target);
        }
    }
    if (fonts) {
        QFont f;
        const QString body = m_ini.readString(m_section, g + QStringLiteral(".Font"));
        if (!body.isEmpty() && f.fromString(body)) {
            grid->setFont(f);
            any = true;
        }
        const QString title = m_ini.readString(m_section, g + QStringLiteral(".TitleFont"));
        if (!title.isEmpty() && f.fromString(title)) {
            grid->setTitleFont(f);
            any = true;
        }
    }
    return any;
}

// geometry() leaves out the window frame, and setGeometry() in restoreBounds takes the same
// measure, so a window does not creep by the frame's size with each save and restore.
void GridLayoutStore::saveBounds(const QWidget *window)
{
    const QRect r = window->geometry();
    m_ini.writeInteger(m_section, QStringLiteral("Left"), r.left());
    m_ini.writeInteger(m_section, QStringLiteral("Top"), r.top());
    m_ini.writeInteger(m_section, QStringLiteral("Width"), r.width());
    m_ini.writeInteger(m_section, QStringLiteral("Height"), r.height());
}

// All or nothing: a missing key or a size of zero or less leaves the window as it is. Left and Top
// may be negative, as on a screen left of the main one.
bool GridLayoutStore::restoreBounds(QWidget *window) const
{
    const QString keys[] = {QStringLiteral("Left"), QStringLiteral("Top"), QStringLiteral("Width"), QStringLiteral("Height")};
    for (const QString &k : keys)
        if (!m_ini.valueExists(m_section, k))
            return false;
    const int w = m_ini.readInteger(m_section, keys[2]);
    const int h = m_ini.readInteger(m_section, keys[3]);
    if (w <= 0 || h <= 0)
        return false;
    window->setGeometry(m_ini.readInteger(m_section, keys[0]), m_ini.readInteger(m_section, keys[1]), w, h);
    return true;
}

// The date edit is tested before the general spin box because QDateTimeEdit derives from
// QAbstractSpinBox; the other way round, dates would be stored in their display format instead of
// ISO. Line breaks become a backslash and an n, so the value fits on one INI line. Other kinds of
// control are skipped.
void GridLayoutStore::saveControl(const QWidget *control)
{
    const QString key = control->objectName() + QStringLiteral(".Value");
    QString v;
    if (auto *e = qobject_cast<const QLineEdit *>(control))
        v = e->text();
    else if (auto *cb = qobject_cast<const QComboBox *>(control))
        v = cb->currentText();
    else if (auto *b = qobject_cast<const QAbstractButton *>(control))
        v = b->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    else if (auto *d = qobject_cast<const QDateTimeEdit *>(control))
        v = d->dateTime().toString(Qt::ISODate);
    else if (auto *s = qobject_cast<const QAbstractSpinBox *>(control))
        v = s->text();
    else if (auto *t = qobject_cast<const QPlainTextEdit *>(control))
        v = t->toPlainText().replace(u'\n', QStringLiteral("\\n"));
    else
        return;
    m_ini.writeString(m_section, key, v);
}

bool GridLayoutStore::restoreControl(QWidget *control) const
{
    const QString key = control->objectName() + QStringLiteral(".Value");
    if (!m_ini.valueExists(m_section, key))
        return false;
    const QString v = m_ini.readString(m_section, key);
    if (auto *e = qobject_cast<QLineEdit *>(control)) {
        e->setText(v);
    } else if (auto *cb = qobject_cast<QComboBox *>(control)) {
        // The stored text is looked up, not an index, so the choice survives a reordered list. A
        // text no longer in the list is accepted only by an editable box.
        const int i = cb->findText(v);
        if (i >= 0)
            cb->setCurrentIndex(i);
        else if (cb->isEditable())
            cb->setEditText(v);
        else
            return false;
    } else if (auto *b = qobject_cast<QAbstractButton *>(control)) {
        b->setChecked(v == QLatin1String("1"));
    } else if (auto *d = qobject_cast<QDateTimeEdit *>(control)) {
        const QDateTime dt = QDateTime::fromString(v, Qt::ISODate);
        if (!dt.isValid())
            return false;
        d->setDateTime(dt);
    } else if (auto *s = qobject_cast<QAbstractSpinBox *>(control)) {
        // The text goes in through the inner line edit because the base class has no setter for a
        // value; interpretText() then turns it into the box's value.
        if (auto *line = s->findChild<QLineEdit *>())
            line->setText(v);
        s->interpretText();
    } else if (auto *t = qobject_cast<QPlainTextEdit *>(control)) {
        t->setPlainText(QString(v).replace(QStringLiteral("\\n"), QStringLiteral("\n")));
    } else {
        return false;
    }
    return true;
}

} // namespace widgets
