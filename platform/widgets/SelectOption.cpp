/*
 * Turns an edit button's option into what its drop-down shows and what a choice writes back. For a
 * text list, positions and texts are converted in both directions. For a query, OpenOptionQuery
 * builds a dataset whose extra rows exist only locally, and WriteOptionRow later copies one chosen
 * row into the edited dataset. Both need the same newRecordKey, because the marker row is
 * recognised by its first column alone. The query component is shared by all openings, so a new
 * one affects only later openings.
 */
#include "platform/widgets/SelectOption.h"
#include "platform/widgets/OptionQuery.h"
#include "platform/data/Connection.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include <QUuid>

namespace widgets {

WexType WexSelectOption::effectiveType() const
{
    switch (wexType) {
    case WexType::ytSql:
    case WexType::ytText:
        // Lines holding nothing but blanks trim to an empty statement, so such an option counts as
        // having no lines.
        return statement().isEmpty() ? WexType::ytNull : wexType;
    case WexType::ytPop:
    case WexType::ytArr:
        return WexType::ytPop;
    case WexType::ytNull:
    case WexType::ytProc:
        break;
    }
    return WexType::ytNull;
}

QString WexSelectOption::statement() const
{
    return sqlytText.join(QLatin1Char('\n')).trimmed();
}

QString PositionOfText(const QStringList &lines, const QString &text)
{
    // The match is exact, and of duplicate lines the first position wins.
    return QString::number(lines.indexOf(text));
}

QString TextAtPosition(const QStringList &lines, const QVariant &stored)
{
    if (!stored.isValid() || stored.isNull())
        return {};
    bool ok = false;
    const int n = stored.toString().trimmed().toInt(&ok);
    return ok && n >= 0 && n < lines.size() ? lines.at(n) : QString();
}

QString NewRecordMarker(bool guidColumn, const QString &newRecordKey)
{
    return guidColumn ? QUuid().toString(QUuid::WithBraces).toUpper() : newRecordKey;
}

bool IsNewRecordMarker(const QVariant &firstColumn, const QString &newRecordKey)
{
    const QString s = firstColumn.toString();
    return s == newRecordKey || s.compare(QUuid().toString(QUuid::WithBraces), Qt::CaseInsensitive) == 0;
}

bool IsGuidField(const db::Field *field)
{
    return field && field->type() == QMetaType::QUuid;
}

int VisColumnWidth(int gridWidth, int buttonWidth, int n)
{
    if (n <= 0)
        return 0;
    // Integer division drops the remainder: a grid 320 wide with a button of 20 and 3 columns
    // gives 300 / 3 - 3 - 2 = 95 each, while a single column gets 300 - 1 - 5 = 294.
    return (gridWidth - buttonWidth) / n - n - (n == 1 ? 5 : 2);
}

int QueryDropDownHeight(int rowCount, int rowHeight, int maxRows, int currentHeight)
{
    // Four rows of 20 give 4 * 20 + 4 + 1 = 85.
    if (rowCount <= maxRows)
        return rowCount * rowHeight + rowCount + 1;
    return currentHeight;
}

namespace {
OptionQueryComponent s_optionQuery;
} // namespace

void SetOptionQueryComponent(OptionQueryComponent component)
{
    s_optionQuery = std::move(component);
}

db::DataSet *OpenOptionQuery(const WexSelectOption &option, db::Connection *fallback, bool guidMarker,
                             const QString &newRecordKey, QObject *parent)
{
    db::Connection *con = option.connection ? option.connection : fallback;
    const QString sql = option.statement();
    if (!con || sql.isEmpty())
        return nullptr;
    db::Query *q = s_optionQuery.make ? s_optionQuery.make(con, parent) : new db::Query(con, QString(), parent);
    q->setSql(sql);
    q->setObjectName(QStringLiteral("WexListQuery"));
    // The marker and empty rows live in the local copy only: cached updates are never applied.
    q->setCachedUpdates(true);
    try {
        try {
            q->open();
        } catch (...) {
            // The log hears of the failure while the query still exists; the rethrow then reaches
            // the outer handler, which deletes it.
            if (s_optionQuery.log)
                s_optionQuery.log(*q, sql, false);
            throw;
        }
        if (s_optionQuery.log)
            s_optionQuery.log(*q, sql, true);
        q->disableControls();
        if (option.isNewRecord && q->fieldCount() > 0) {
            QVariantList marker;
            marker << NewRecordMarker(guidMarker && IsGuidField(q->field(0)), newRecordKey);
            q->appendRecord(marker);
        }
        if (option.isFistEmpty) {
            q->first();
            q->insert();
            q->post();
        }
        q->first();
        q->enableControls();
    } catch (...) {
        delete q;
        throw;
    }
    return q;
}

bool IsBlankOptionRow(const db::DataSet &rows, int r)
{
    for (int i = 0; i < rows.fieldCount(); ++i) {
        const QVariant v = rows.valueAt(r, i);
        if (v.isValid() && !v.isNull())
            return false;
    }
    return true;
}

bool WriteOptionRow(const WexSelectOption &option, const db::DataSet &rows, int r, db::DataSet &target,
                    db::Field *field, const QString &newRecordKey)
{
    if (r < 0 || r >= rows.recordCount() || rows.fieldCount() == 0)
        return false;
    if (IsNewRecordMarker(rows.valueAt(r, 0), newRecordKey))
        return false;
    if (IsBlankOptionRow(rows, r))
        return false;
    auto put = [](db::Field *f, const QVariant &v) {
        const bool blank = !v.isValid() || v.isNull() || v.toString().isEmpty();
        // A blank leaves the GUID field's present value as it is, rather than clearing it.
        if (IsGuidField(f) && blank)
            return;
        f->setValue(v);
    };
    if (!option.writeFields.isEmpty()) {
        // Pairing stops at the shorter side: three names against two columns write two fields at
        // most.
        for (int i = 0; i < option.writeFields.size() && i < rows.fieldCount(); ++i) {
            const QString name = option.writeFields.at(i).trimmed();
            if (name.isEmpty())
                continue;
            if (db::Field *f = target.findField(name))
                put(f, rows.valueAt(r, i));
        }
    } else if (field) {
        put(field, rows.valueAt(r, 0));
    }
    // True says the row was a real one, even when no field was found to receive a value.
    return true;
}

} // namespace widgets
