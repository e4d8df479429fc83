#pragma once
// Lines of the documents that move finished goods (the finished-goods receipt, the delivery note,
// the sales return). Stock is kept by item code: a line that names no code (a printed item typed
// by name and carried along) would move its money and the ticket's figures but no goods, so such a
// document refuses it before it is saved, and the server's audit refuses it too, in the same words.
#include "core/DialogService.h"
#include "platform/data/DataSet.h"
#include "platform/data/DbError.h"
#include <QString>

// The refusal of line number line (its fintOrder), typed as name.
inline QString MissingItemCodeMessage(int line, const QString &name)
{
    return QStringLiteral("第%1行(%2)没有印件编号,请选择印件").arg(line).arg(name.trimmed());
}

// The refusal of line number line (its fintOrder), typed as name, whose required column caption
// is empty.
inline QString EmptyLineColumnMessage(int line, const QString &name, const QString &caption)
{
    return QStringLiteral("第%1行(%2)'%3'不能为空").arg(line).arg(name.trimmed(), caption);
}

// The refusal of line number line (its fintOrder), typed as name, that would move stock by nothing
// or less than nothing (a received quantity of 0 or below): a receipt line below nothing would take
// stock away at its own money, a return has a bill of its own.
inline QString LineMovingNothingMessage(int line, const QString &name)
{
    return QStringLiteral("第%1行(%2)数量必须大于0").arg(line).arg(name.trimmed());
}

// The first filled line (one with a name) of the lines that names no item code (fstrProductID):
// its row and its refusal; row -1 and no text when every filled line has a code.
struct LineWithoutItemCode
{
    int row = -1;
    QString message;
};
inline LineWithoutItemCode FindLineWithoutItemCode(const db::DataSet &lines)
{
    const int code = lines.fieldIndex(QStringLiteral("fstrProductID"));
    const int name = lines.fieldIndex(QStringLiteral("fstrProductName"));
    const int order = lines.fieldIndex(QStringLiteral("fintOrder"));
    if (code < 0 || name < 0)
        return {};
    for (int r = 0; r < lines.recordCount(); ++r) {
        const QString typed = lines.valueAt(r, name).toString().trimmed();
        if (typed.isEmpty() || !lines.valueAt(r, code).toString().trimmed().isEmpty())
            continue;
        return {r, MissingItemCodeMessage(order >= 0 ? lines.valueAt(r, order).toInt() : r + 1, typed)};
    }
    return {};
}

// Before a save: a filled line without an item code is refused with its message, the cursor on it.
inline void RefuseLineWithoutItemCode(db::DataSet &lines)
{
    if (const LineWithoutItemCode missing = FindLineWithoutItemCode(lines); missing.row >= 0) {
        ShowMsg(missing.message);
        lines.moveTo(missing.row);
        db::abort();
    }
}
