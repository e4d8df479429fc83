#pragma once
#include "platform/data/RowValues.h"
#include <QDate>
#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <functional>

namespace db {

class DataSet;

// A column of a dataset. Reads and writes the dataset's current row (or its edit buffer).
class Field
{
public:
    enum class Kind { Data, Calculated };

    Field(DataSet *owner, int index, const QString &name, QMetaType::Type type, Kind kind = Kind::Data);

    DataSet *dataSet() const { return m_owner; }
    int index() const { return m_index; }
    QString name() const { return m_name; }
    QMetaType::Type type() const { return m_type; }
    Kind kind() const { return m_kind; }
    bool isNumeric() const;
    bool isDate() const;
    // A column of the statement that a narrowed read left out: its rows hold it only once read
    // whole (see DataSet::completeRow); until then its cells are NULL.
    bool isUnread() const { return m_unread; }

    QVariant value() const;
    // The cell of the row read (the current row, its edit buffer, or the row a filter reads) as
    // the dataset holds it, for readers of many rows that take typed values without a QVariant;
    // null without a row.
    const RowValues::Cell *cell() const;
    void setValue(const QVariant &v);
    bool isNull() const;
    void clear() { setValue(QVariant()); }

    QString asString() const;   // NULL reads as empty; dates as yyyy-MM-dd (with time when it has one)
    double asFloat() const;     // NULL and non-numbers read as 0
    int asInteger() const;
    bool asBoolean() const;     // flags: non-zero is true
    QDate asDate() const;
    QDateTime asDateTime() const;
    void setAsString(const QString &s) { setValue(s); }

    // The text shown for the value: the get-text hook, else the display format, else asString().
    QString displayText() const;

    QString label() const { return m_label.isEmpty() ? m_name : m_label; }
    void setLabel(const QString &l) { m_label = l; }
    QString displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString &f) { m_displayFormat = f; }
    bool required() const { return m_required; }
    void setRequired(bool r) { m_required = r; }
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool r) { m_readOnly = r; }
    bool visible() const { return m_visible; }
    void setVisible(bool v) { m_visible = v; }
    int displayWidth() const { return m_displayWidth; }
    void setDisplayWidth(int w) { m_displayWidth = w; }

    using GetTextHook = std::function<QString(const Field &)>;
    void setGetText(GetTextHook hook) { m_getText = std::move(hook); }

    // Applies a "0.00"-style numeric format (grouping "#,##0.00" too) to a value.
    static QString formatNumber(double v, const QString &format);
    static QDateTime parseDateTime(const QVariant &v);

private:
    friend class DataSet;
    DataSet *m_owner;
    int m_index;
    QString m_name;
    QMetaType::Type m_type;
    Kind m_kind;
    QString m_label;
    QString m_displayFormat;
    bool m_required = false;
    bool m_readOnly = false;
    bool m_visible = true;
    bool m_unread = false;
    int m_displayWidth = 0;
    GetTextHook m_getText;
};

} // namespace db
